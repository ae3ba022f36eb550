# Memory over a long run of the real windows.
add_executable(growth ${CMAKE_CURRENT_LIST_DIR}/growth.cpp)
target_link_libraries(growth PRIVATE perukina_app)
