# Installing the game the desktop way, and its Debian package.
include(GNUInstallDirs)

set(PERUKINA_ID io.github.perukina.Perukina)
# The program reads music.mid from its own folder, so both live in a folder of their own.
set(PERUKINA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/perukina)

install(TARGETS perukina RUNTIME DESTINATION ${PERUKINA_PROGRAM_DIR})
install(FILES assets/music.mid DESTINATION ${PERUKINA_PROGRAM_DIR} OPTIONAL)

# bin/perukina -> ../libexec/perukina/perukina, relative so the tree can move.
file(RELATIVE_PATH link_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${PERUKINA_PROGRAM_DIR}/perukina)
install(CODE "
  set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bindir}\")
  file(CREATE_LINK \"${link_target}\" \"\${bindir}/perukina\" SYMBOLIC)
")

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
set(CPACK_PACKAGE_DESCRIPTION "Bet on six racers with names and odds, watch the side-scrolling race with its music, and collect your payout. Race follows race until you quit.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps; what it loads at run time does not:
# Qt's X11 platform plugin, a General MIDI SoundFont and the stand-in Japanese faces.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, timgm6mb-soundfont | fluid-soundfont-gm, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-aoyagi-kouzan-t, fonts-mplus")
# On a Wayland desktop the game runs on X11 through XWayland; Qt's Wayland plugin is for a
# desktop without it, or a player who asks for Wayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xwayland | xserver-xorg, qt6-wayland")
include(CPack)
