# The program version: PROJECT_VERSION, plus the git revision when the source
# is a git checkout (a tarball has none and carries the version alone).
#
# The target triviora_version_header runs Version_Header.cmake on every build:
# it rewrites ${TRIVIORA_VERSION_HEADER} only when the revision changed, so a
# commit after configuring is seen and an unchanged tree rebuilds nothing.
# triviora_base (src/base/Program_Version.cpp) reads it: g_Program_Version().
set(TRIVIORA_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/Build_Version.h)
find_package(Git QUIET)
add_custom_target(triviora_version_header
  COMMAND ${CMAKE_COMMAND} -DOUT=${TRIVIORA_VERSION_HEADER} -DVERSION=${PROJECT_VERSION}
          -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGIT=${GIT_EXECUTABLE}
          -P ${PROJECT_SOURCE_DIR}/cmake/Version_Header.cmake
  BYPRODUCTS ${TRIVIORA_VERSION_HEADER}
  COMMENT "Version header"
  VERBATIM)

