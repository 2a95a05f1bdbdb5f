# Background music. The game plays its music as MP3 ("MUSIC_title.mp3"), so
# every sound whose name starts with MUSIC_ is synthesised to WAV like the
# effects and then encoded to <name>.mp3 beside it by the lame encoder.
# Included by assets/CMakeLists.txt after the sound loop and before the
# triviora_assets target: reads ASSET_WAVS, appends to ASSET_OUTPUTS.
find_program(LAME_EXECUTABLE lame REQUIRED)

set(ASSET_MUSIC)
foreach(wav ${ASSET_WAVS})
  get_filename_component(name ${wav} NAME_WLE)
  if(NOT name MATCHES "^MUSIC_")
    continue()
  endif()
  set(out ${CMAKE_BINARY_DIR}/assets/sound/${name}.mp3)
  # Mono VBR of good quality; lame writes the same bytes for the same input.
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${LAME_EXECUTABLE} --quiet -V 2 -m m ${wav} ${out}
    DEPENDS ${wav}
    COMMENT "Encoding ${name}.mp3"
    VERBATIM)
  list(APPEND ASSET_OUTPUTS ${out})
  list(APPEND ASSET_MUSIC ${out})
endforeach()
