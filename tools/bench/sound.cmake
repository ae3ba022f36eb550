# The race music and the beep through the desktop's sound set-up, for scripts/bench.
add_executable(sound_bench ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
target_link_libraries(sound_bench PRIVATE sound_engine)
set_target_properties(sound_bench PROPERTIES AUTOMOC OFF)
