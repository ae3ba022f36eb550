# Run by CPack on the staged files before it packs them: keeps the program's symbols in a debug
# file beside the package and leaves the packaged program stripped the way Debian strips
# programs (no symbols, no .comment or .note section), pointing at that file by name.
set(program ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_PERUKINA_PROGRAM})
set(debug_file ${CPACK_PACKAGE_DIRECTORY}/perukina.debug)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${error}")
  endif()
endfunction()

run(${CPACK_PERUKINA_OBJCOPY} --only-keep-debug ${program} ${debug_file})
# objcopy keeps the program's mode; the debug file is data.
file(CHMOD ${debug_file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
run(${CPACK_PERUKINA_STRIP} --remove-section=.comment --remove-section=.note ${program})
run(${CPACK_PERUKINA_OBJCOPY} --add-gnu-debuglink=${debug_file} ${program})

# The sound module is stripped as Debian strips shared objects.
set(sound_module ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_PERUKINA_SOUND_MODULE})
run(${CPACK_PERUKINA_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded ${sound_module})
