# Writes the version header (run by the triviora_version_header target):
#   cmake -DOUT=file.h -DVERSION=1.2.3 -DSOURCE_DIR=dir [-DGIT=/usr/bin/git] -P Version_Header.cmake
# The revision is "g<hash>" of HEAD ("-dirty" when the tree has changes), or
# empty when SOURCE_DIR is no git checkout. The file is left untouched when
# nothing changed, so nothing is rebuilt then.
set(REVISION "")
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
  # --match of a pattern no tag has: always the bare hash, tags or not.
  execute_process(
    COMMAND ${GIT} -C ${SOURCE_DIR} describe --always --dirty --abbrev=8 --match=no-tag-matches-this
    OUTPUT_VARIABLE described
    RESULT_VARIABLE failed
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed AND described MATCHES "^[0-9a-f]+(-dirty)?$")
    set(REVISION "g${described}")
  endif()
endif()
file(WRITE ${OUT}.new "// Made by cmake/Version_Header.cmake at build time.
#pragma once
#define TRIVIORA_VERSION \"${VERSION}\"
#define TRIVIORA_REVISION \"${REVISION}\"
")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
