# The version header made from a git checkout carries the revision, and from
# a source tree without git (a tarball) the version alone:
#   cmake -DSCRIPT=cmake/Version_Header.cmake -DSOURCE_DIR=<checkout> -DGIT=git -DWORK=<dir> -P Check_Version_Header.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tarball)
foreach(kind checkout tarball)
  if(kind STREQUAL checkout)
    set(dir ${SOURCE_DIR})
    set(expected "#define TRIVIORA_REVISION \"g[0-9a-f]+(-dirty)?\"")
  else()
    set(dir ${WORK}/tarball)
    set(expected "#define TRIVIORA_REVISION \"\"")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DOUT=${WORK}/${kind}.h -DVERSION=9.8.7 -DSOURCE_DIR=${dir} -DGIT=${GIT}
                          -P ${SCRIPT}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${kind}: the version header script failed")
  endif()
  file(READ ${WORK}/${kind}.h header)
  if(NOT header MATCHES "#define TRIVIORA_VERSION \"9\\.8\\.7\"" OR NOT header MATCHES "${expected}")
    message(FATAL_ERROR "${kind}: unexpected header:\n${header}")
  endif()
  # A second run with nothing changed leaves the file as it was (no rebuild).
  file(TIMESTAMP ${WORK}/${kind}.h before "%s")
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
  execute_process(COMMAND ${CMAKE_COMMAND} -DOUT=${WORK}/${kind}.h -DVERSION=9.8.7 -DSOURCE_DIR=${dir} -DGIT=${GIT}
                          -P ${SCRIPT})
  file(TIMESTAMP ${WORK}/${kind}.h after "%s")
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "${kind}: an unchanged header was rewritten")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
