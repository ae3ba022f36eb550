# Many whole races through the rules, checked one by one.
add_executable(soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp)
target_link_libraries(soak PRIVATE perukina_game test_support)
