# The odds table: a million races through the real rules, written as a table and a plot.
add_executable(odds_table ${CMAKE_CURRENT_LIST_DIR}/odds_table.cpp)
target_link_libraries(odds_table PRIVATE perukina_game Qt6::Gui)
set_target_properties(odds_table PROPERTIES AUTOMOC OFF)
