# Installing the game the desktop way, and its Debian package.
include(GNUInstallDirs)

set(PERUKINA_ID io.github.perukina.Perukina)
# Where Debian puts games: the command in games/, the program in lib/games/, static data in
# share/games/. The program reads music.mid from its own folder (found through /proc/self/exe,
# so links resolve), hence a link to the tune beside the program and a link to the program in
# games/; all links are relative so the tree can move.
set(PERUKINA_PROGRAM_DIR lib/games/perukina)
set(PERUKINA_DATA_DIR share/games/perukina)
set(PERUKINA_COMMAND_DIR games)

install(TARGETS perukina RUNTIME DESTINATION ${PERUKINA_PROGRAM_DIR})
# The sound engine, loaded from the program's own folder once the title has painted.
install(TARGETS perukina_sound LIBRARY DESTINATION ${PERUKINA_PROGRAM_DIR})

function(perukina_install_link target_path link_path)
  get_filename_component(link_dir ${link_path} DIRECTORY)
  file(RELATIVE_PATH relative ${CMAKE_INSTALL_PREFIX}/${link_dir} ${CMAKE_INSTALL_PREFIX}/${target_path})
  install(CODE "
    set(link_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link_dir}\")
    file(MAKE_DIRECTORY \"\${link_dir}\")
    file(CREATE_LINK \"${relative}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link_path}\" SYMBOLIC)
  ")
endfunction()

perukina_install_link(${PERUKINA_PROGRAM_DIR}/perukina ${PERUKINA_COMMAND_DIR}/perukina)
if(EXISTS ${PROJECT_SOURCE_DIR}/assets/music.mid)
  install(FILES assets/music.mid DESTINATION ${PERUKINA_DATA_DIR})
  perukina_install_link(${PERUKINA_DATA_DIR}/music.mid ${PERUKINA_PROGRAM_DIR}/music.mid)
endif()

# The manual page and the changelog go in gzipped at the highest level, without a time stamp
# so that the package is the same on every build.
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
foreach(doc changelog perukina.6)
  add_custom_command(
    OUTPUT ${packaging_out}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/${doc} > ${packaging_out}/${doc}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${doc}
    COMMENT "Compressing packaging/${doc}")
  list(APPEND packaging_gz ${packaging_out}/${doc}.gz)
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${packaging_gz})
install(FILES ${packaging_out}/perukina.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A changelog whose newest entry names another version than the project would ship a package
# that contradicts itself.
file(STRINGS packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^perukina \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${changelog_head}\", not version ${PROJECT_VERSION}")
endif()

install(FILES assets/desktop/${PERUKINA_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/desktop/${PERUKINA_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 64 128 256)
  install(FILES assets/icons/perukina-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PERUKINA_ID}.png OPTIONAL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME perukina)
set(CPACK_PACKAGE_VENDOR "The Perukina team")
set(CPACK_PACKAGE_CONTACT "The Perukina team <perukina@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "betting game of six racers, with a Japanese interface")
# Debian wants the long description in lines that fit 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Bet on six racers with names and odds, watch the side-scrolling race
with its music, and collect your payout. Race follows race until you quit.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The packaged program is stripped and its symbols kept in build/<preset>/perukina.debug. Not
# CPack's own dbgsym package: the one this CPack makes lists build paths in its md5sums.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStrip.cmake)
# Every entry of the package gets the time of the last commit, asked for when cpack runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake)
set(CPACK_PERUKINA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PERUKINA_PROGRAM ${PERUKINA_PROGRAM_DIR}/perukina)
set(CPACK_PERUKINA_SOUND_MODULE ${PERUKINA_PROGRAM_DIR}/perukina-sound.so)
set(CPACK_PERUKINA_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PERUKINA_STRIP ${CMAKE_STRIP})
# The libraries the program links come from dpkg-shlibdeps; what it loads at run time does not:
# Qt's X11 platform plugin, a General MIDI SoundFont and the stand-in Japanese faces.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, timgm6mb-soundfont | fluid-soundfont-gm, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-aoyagi-kouzan-t, fonts-mplus")
# On a Wayland desktop the game runs on X11 through XWayland; Qt's Wayland plugin is for a
# desktop without it, or a player who asks for Wayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xwayland | xserver-xorg, qt6-wayland")
include(CPack)
