# Benchmarks beside bench_rules: the desk's draw and the books (Google Benchmark), the race
# window against a floor of ours, and a start-up floor that draws the title's texts.
find_package(benchmark REQUIRED)
add_executable(bench_more ${CMAKE_CURRENT_LIST_DIR}/bench_more.cpp)
target_link_libraries(bench_more PRIVATE perukina_game benchmark::benchmark)
set_target_properties(bench_more PROPERTIES AUTOMOC OFF)

add_executable(floor_race ${CMAKE_CURRENT_LIST_DIR}/floor_race.cpp)
target_link_libraries(floor_race PRIVATE Qt6::Widgets perukina_assets)

add_executable(floor_text_window ${CMAKE_CURRENT_LIST_DIR}/bench_more_text_floor.cpp)
target_link_libraries(floor_text_window PRIVATE Qt6::Widgets perukina_assets)

add_executable(race_screen_bench ${CMAKE_CURRENT_LIST_DIR}/race_screen_bench.cpp)
target_link_libraries(race_screen_bench PRIVATE perukina_app sound_engine)

# Click to the next screen's first paint, against a floor that copies the same windows.
add_executable(screen_change_bench ${CMAKE_CURRENT_LIST_DIR}/screen_change_bench.cpp)
target_link_libraries(screen_change_bench PRIVATE perukina_app xcb)
