# The local server's HTTP content, built at build time (included at the end
# of server/CMakeLists.txt):
#   ${CMAKE_BINARY_DIR}/server/patch/    the files the patch list offers:
#       Quiz.Pac (triviora-pack from pack/*.txt), Banned_Word.txt,
#       Text_Data.txt and the pictures that pack/0_resources.txt names
#   ${CMAKE_BINARY_DIR}/server/profile/  profile pictures (profile/*.svg -> PNG)
# and the paths the server library is told (TRIVIORA_SERVER_*_DIR).
# Everything hangs on the target triviora_server_content (part of ALL, and a
# dependency of triviora_server_lib, so the tests always find it built).
set(SERVER_CONTENT_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SERVER_PATCH_DIR ${CMAKE_BINARY_DIR}/server/patch)
set(SERVER_PROFILE_DIR ${CMAKE_BINARY_DIR}/server/profile)
set(SERVER_CONTENT_OUTPUTS)

# Text files go out with CR LF line ends, as the client's readers expect.
function(server_content_text name)
  set(src ${SERVER_CONTENT_DIR}/${name})
  set(out ${SERVER_PATCH_DIR}/${name})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${src} -DOUT=${out} -P ${SERVER_CONTENT_DIR}/to_crlf.cmake
    DEPENDS ${src} ${SERVER_CONTENT_DIR}/to_crlf.cmake
    COMMENT "Server content: ${name}"
    VERBATIM)
  set(SERVER_CONTENT_OUTPUTS ${SERVER_CONTENT_OUTPUTS} ${out} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${SERVER_PATCH_DIR} ${SERVER_PROFILE_DIR})
server_content_text(Banned_Word.txt)
if(EXISTS ${SERVER_CONTENT_DIR}/Text_Data.txt)
  server_content_text(Text_Data.txt)
endif()

# The resource pack: entries 0-4 in this order.
set(SERVER_PACK_SOURCES
  ${SERVER_CONTENT_DIR}/pack/0_resources.txt
  ${SERVER_CONTENT_DIR}/pack/1_male_items.txt
  ${SERVER_CONTENT_DIR}/pack/2_female_items.txt
  ${SERVER_CONTENT_DIR}/pack/3_grades.txt
  ${SERVER_CONTENT_DIR}/pack/4_settings.txt)
if(TARGET triviora-pack)
  add_custom_command(
    OUTPUT ${SERVER_PATCH_DIR}/Quiz.Pac
    COMMAND $<TARGET_FILE:triviora-pack> build -o ${SERVER_PATCH_DIR}/Quiz.Pac ${SERVER_PACK_SOURCES}
    DEPENDS triviora-pack ${SERVER_PACK_SOURCES}
    COMMENT "Server content: Quiz.Pac"
    VERBATIM)
  list(APPEND SERVER_CONTENT_OUTPUTS ${SERVER_PATCH_DIR}/Quiz.Pac)
else()
  message(STATUS "triviora-pack is not built yet: the local server offers no Quiz.Pac")
endif()

# Pictures named in the resource list (second field, not NONE) are copied
# from the rendered art, so naming a picture there is all it takes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SERVER_CONTENT_DIR}/pack/0_resources.txt)
file(STRINGS ${SERVER_CONTENT_DIR}/pack/0_resources.txt SERVER_RESOURCE_LINES)
list(REMOVE_AT SERVER_RESOURCE_LINES 0)  # the count line
set(SERVER_PICTURES)
foreach(line ${SERVER_RESOURCE_LINES})
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields field_count)
  if(field_count LESS 2)
    continue()
  endif()
  list(GET fields 1 picture)
  string(STRIP "${picture}" picture)
  if(picture STREQUAL "NONE")
    continue()
  endif()
  if(picture MATCHES "[/\\\\]" OR picture MATCHES "^\\.")
    message(SEND_ERROR "pack/0_resources.txt: \"${picture}\" is not a plain file name")
    continue()
  endif()
  list(APPEND SERVER_PICTURES ${picture})
endforeach()
list(REMOVE_DUPLICATES SERVER_PICTURES)
foreach(picture ${SERVER_PICTURES})
  string(REGEX REPLACE "\\.png$" ".svg" svg "${picture}")
  if(NOT TRIVIORA_ENGINE OR NOT EXISTS ${PROJECT_SOURCE_DIR}/assets/art/${svg})
    message(WARNING "pack/0_resources.txt names ${picture}, but assets/art/${svg} does not exist: not offered")
    continue()
  endif()
  add_custom_command(
    OUTPUT ${SERVER_PATCH_DIR}/${picture}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/assets/art/${picture} ${SERVER_PATCH_DIR}/${picture}
    DEPENDS ${CMAKE_BINARY_DIR}/assets/art/${picture}
    COMMENT "Server content: ${picture}"
    VERBATIM)
  list(APPEND SERVER_CONTENT_OUTPUTS ${SERVER_PATCH_DIR}/${picture})
endforeach()

# Profile pictures: the portraits rendered as the art is.
find_program(SERVER_RSVG_CONVERT rsvg-convert)
file(GLOB SERVER_PROFILE_SVGS CONFIGURE_DEPENDS ${SERVER_CONTENT_DIR}/profile/*.svg)
if(SERVER_RSVG_CONVERT)
  foreach(svg ${SERVER_PROFILE_SVGS})
    get_filename_component(stem ${svg} NAME_WE)
    set(out ${SERVER_PROFILE_DIR}/${stem}.png)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${SERVER_RSVG_CONVERT} --format=png --output=${out} ${svg}
      DEPENDS ${svg}
      COMMENT "Server content: profile picture ${stem}"
      VERBATIM)
    list(APPEND SERVER_CONTENT_OUTPUTS ${out})
  endforeach()
else()
  message(WARNING "rsvg-convert not found: the local server has no profile pictures")
endif()

add_custom_target(triviora_server_content ALL DEPENDS ${SERVER_CONTENT_OUTPUTS})
if(SERVER_PICTURES AND TRIVIORA_ENGINE)
  # assets/ is added after server/; the target exists by generation time.
  add_dependencies(triviora_server_content triviora_assets)
endif()

# What the server reads at run time, in the layout of the build tree.
set(SERVER_INSTALL_DIR ${TRIVIORA_INSTALL_DATA_DIR}/server)
install(DIRECTORY ${SERVER_CONTENT_DIR}/templates DESTINATION ${SERVER_INSTALL_DIR}/content)
install(FILES ${SERVER_CONTENT_DIR}/ox_questions.txt DESTINATION ${SERVER_INSTALL_DIR}/content)
install(DIRECTORY ${SERVER_PATCH_DIR}/ DESTINATION ${SERVER_INSTALL_DIR}/patch)
install(DIRECTORY ${SERVER_PROFILE_DIR}/ DESTINATION ${SERVER_INSTALL_DIR}/profile)

if(TARGET triviora_server_lib)
  target_compile_definitions(triviora_server_lib PUBLIC
    TRIVIORA_SERVER_CONTENT_DIR="${SERVER_CONTENT_DIR}"
    TRIVIORA_SERVER_PATCH_DIR="${SERVER_PATCH_DIR}"
    TRIVIORA_SERVER_PROFILE_DIR="${SERVER_PROFILE_DIR}")
  add_dependencies(triviora_server_lib triviora_server_content)
endif()
