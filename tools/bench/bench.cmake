# Google Benchmark programs for the rules: bench_rules.
find_package(benchmark REQUIRED)
add_executable(bench_rules ${CMAKE_CURRENT_LIST_DIR}/bench_rules.cpp)
target_link_libraries(bench_rules PRIVATE perukina_game benchmark::benchmark)
set_target_properties(bench_rules PROPERTIES AUTOMOC OFF)
