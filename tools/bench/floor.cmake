# The toolkit's floor and the probe that times first paints.
add_executable(floor_window ${CMAKE_CURRENT_LIST_DIR}/floor_window.cpp)
target_link_libraries(floor_window PRIVATE Qt6::Widgets)
add_executable(first_paint_probe ${CMAKE_CURRENT_LIST_DIR}/first_paint_probe.cpp)
target_link_libraries(first_paint_probe PRIVATE X11)
