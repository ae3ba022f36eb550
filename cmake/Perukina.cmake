# The game's folders, each with one role, and each screen described once: the desktop build,
# the tests and the web build read these lists.
#   core     the Qt-free game: state, platform interface, screen table, layouts, numbers
#   qt       the desktop's toolkit layer: platform, windows, fonts, pictures, speech
#   screens  one folder a screen: its rules, its layout, its window
#   app      the composition root: the whole game, the window factory, main
# Includes run one way: core <- qt <- screens <- app; the sound engine (sound/) knows core only.
# The screens come from the game's own list, core/screen_list.h: each SCREEN(Type, folder).
get_filename_component(perukina_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${perukina_root}/core/screen_list.h)
file(READ ${perukina_root}/core/screen_list.h screen_list)
string(REGEX MATCHALL "SCREEN\\([A-Za-z]+, *[a-z_]+\\)" screen_entries "${screen_list}")
set(PERUKINA_SCREENS "")
foreach(e IN LISTS screen_entries)
  string(REGEX REPLACE "SCREEN\\([A-Za-z]+, *([a-z_]+)\\)" "\\1" folder "${e}")
  list(APPEND PERUKINA_SCREENS ${folder})
endforeach()
set(PERUKINA_FOLDERS core qt ${PERUKINA_SCREENS} app)

# One folder makes up to two libraries, by file name alone, so adding a file needs no edit here:
#   <name>_rules  every .cpp that knows no Qt, and
#   <name>_ui     the Qt side: files named *_qt.cpp.
# Every folder's rules build on core's, every folder's Qt side on qt's.
function(perukina_subsystem name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(rules "")
  set(ui "")
  foreach(f IN LISTS sources)
    get_filename_component(n ${f} NAME)
    if(n MATCHES "_qt\\.cpp$")
      list(APPEND ui ${f})
    else()
      list(APPEND rules ${f})
    endif()
  endforeach()

  if(rules)
    add_library(${name}_rules STATIC ${rules})
    target_include_directories(${name}_rules PUBLIC ${PROJECT_SOURCE_DIR})
    set_target_properties(${name}_rules PROPERTIES AUTOMOC OFF)
    if(NOT name STREQUAL "core")
      target_link_libraries(${name}_rules PUBLIC core_rules)
    endif()
  endif()

  if(PERUKINA_FUZZ OR NOT ui)
    return()
  endif()
  add_library(${name}_ui STATIC ${ui})
  target_include_directories(${name}_ui PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_ui PUBLIC core_rules Qt6::Widgets)
  if(rules)
    target_link_libraries(${name}_ui PUBLIC ${name}_rules)
  endif()
  if(NOT name STREQUAL "qt")
    target_link_libraries(${name}_ui PUBLIC qt_ui)
  endif()
endfunction()
