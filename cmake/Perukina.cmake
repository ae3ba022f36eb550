# One subsystem folder makes two libraries:
#   <name>_rules  every .cpp that knows no Qt (the game's rules), and
#   <name>_ui     the Qt side: files named form*.cpp, *_qt.cpp or fluid*.cpp.
# Files are picked up by name, so adding one needs no edit here.
function(perukina_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(rules "")
  set(ui "")
  foreach(f IN LISTS sources)
    get_filename_component(n ${f} NAME)
    if(n STREQUAL "main.cpp" OR n STREQUAL "game.cpp" OR n STREQUAL "app_qt.cpp" OR
       n STREQUAL "sound_module_qt.cpp")
      continue()
    elseif(n MATCHES "^form" OR n MATCHES "_qt\\.cpp$" OR n MATCHES "^fluid")
      list(APPEND ui ${f})
    else()
      list(APPEND rules ${f})
    endif()
  endforeach()

  add_library(${name}_rules STATIC ${rules})
  target_include_directories(${name}_rules PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${name}_rules PROPERTIES AUTOMOC OFF)
  if(NOT name STREQUAL "shell")
    target_link_libraries(${name}_rules PUBLIC shell_rules)
  endif()

  if(PERUKINA_FUZZ)
    return()
  endif()
  add_library(${name}_ui STATIC ${ui})
  target_link_libraries(${name}_ui PUBLIC ${name}_rules Qt6::Widgets)
  if(NOT name STREQUAL "shell")
    target_link_libraries(${name}_ui PUBLIC shell_ui)
  endif()
endfunction()
