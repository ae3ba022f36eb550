# The tool that draws the game's pictures, and a target that regenerates them in assets/.
add_executable(make_pictures
               ${CMAKE_CURRENT_LIST_DIR}/make_pictures.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pictures_kit.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pictures_racer.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pictures_onlooker.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pictures_banner.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pictures_track.cpp
               ${CMAKE_CURRENT_LIST_DIR}/pictures_icon.cpp)
target_include_directories(make_pictures PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(make_pictures PRIVATE Qt6::Gui)
set_target_properties(make_pictures PROPERTIES AUTOMOC OFF)

add_custom_target(pictures
                  COMMAND make_pictures ${PROJECT_SOURCE_DIR}/assets
                  COMMENT "Drawing the pictures into assets/"
                  VERBATIM)

# The committed pictures must be what the code draws. Tests are enabled only after this folder
# is read, so the check is registered once the top-level folder is done.
function(perukina_pictures_check)
  if(PERUKINA_TESTS)
    add_test(NAME pictures_up_to_date
             COMMAND make_pictures --check ${PROJECT_SOURCE_DIR}/assets)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL perukina_pictures_check)
