# The race tune: make_music writes assets/music.mid from the note data in its source.
#   music        writes assets/music.mid (commit it) and the copy beside the program
#   music_check  renders the tune through FluidSynth to music.wav and prints its loudness
add_executable(make_music ${CMAKE_CURRENT_LIST_DIR}/make_music.cpp)
target_link_libraries(make_music PRIVATE sound_engine)

add_custom_target(music
  COMMAND make_music ${PROJECT_SOURCE_DIR}/assets/music.mid
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/music.mid ${CMAKE_BINARY_DIR}/music.mid
  COMMENT "Writing assets/music.mid"
  VERBATIM)

set(PERUKINA_CHECK_SOUNDFONT /usr/share/sounds/sf2/default-GM.sf2 CACHE FILEPATH
    "General MIDI SoundFont that music_check renders with")
add_custom_target(music_check
  COMMAND make_music ${CMAKE_BINARY_DIR}/music_check.mid --render ${CMAKE_BINARY_DIR}/music.wav
          ${PERUKINA_CHECK_SOUNDFONT}
  COMMENT "Rendering the race tune to music.wav"
  VERBATIM)
