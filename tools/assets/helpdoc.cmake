# The help document: make_helpdoc writes it from assets/help.txt as RTF in code page 932 and
# as a source file that help_rules compiles in. Included from help/, where that library is
# made, so the generating rule belongs to the same folder as its target.
include_guard(GLOBAL)
if(NOT TARGET help_rules)
  message(FATAL_ERROR "helpdoc.cmake needs help_rules: include it from help/CMakeLists.txt")
endif()

add_executable(make_helpdoc ${PROJECT_SOURCE_DIR}/tools/assets/make_helpdoc.cpp)
set_target_properties(make_helpdoc PROPERTIES AUTOMOC OFF)
set(helpdoc_source ${PROJECT_SOURCE_DIR}/assets/help.txt)
set(helpdoc_rtf ${PROJECT_BINARY_DIR}/generated/help.rtf)
set(helpdoc_cpp ${PROJECT_BINARY_DIR}/generated/helpdoc_data.cpp)
add_custom_command(
  OUTPUT ${helpdoc_rtf} ${helpdoc_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND make_helpdoc ${helpdoc_source} ${helpdoc_rtf} ${helpdoc_cpp}
  DEPENDS make_helpdoc ${helpdoc_source}
  COMMENT "Writing the help document"
  VERBATIM)
target_sources(help_rules PRIVATE ${helpdoc_cpp})
