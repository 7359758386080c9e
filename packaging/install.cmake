# Installing like a desktop program: the client and the server in bin, the pictures and tunes
# in share/halvora, a desktop entry, icons, AppStream metainfo and a systemd user unit for the
# server (not enabled). `cpack -G DEB` packs the same (scripts/package).
include(GNUInstallDirs)

foreach(program halvora halvora-server)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET halvora_art)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/gfx ${CMAKE_BINARY_DIR}/bin/Music
          DESTINATION ${CMAKE_INSTALL_DATADIR}/halvora)
  foreach(size ${HALVORA_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/halvora-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME org.halvora.Halvora.png)
  endforeach()
endif()

# Copies a template with @BINDIR@ replaced by the bin folder of the prefix installed to, which
# `cmake --install --prefix` and CPack choose only at install time.
function(halvora_install_with_bindir template destination)
  get_filename_component(name ${template} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  install(CODE "
    file(READ \"${template}\" text)
    string(REPLACE \"@BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" text \"\${text}\")
    set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\")
    message(STATUS \"Installing: \${target}\")
    file(WRITE \"\${target}\" \"\${text}\")
  ")
endfunction()

if(TARGET halvora)
  halvora_install_with_bindir(${CMAKE_CURRENT_LIST_DIR}/org.halvora.Halvora.desktop.in
                              ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/org.halvora.Halvora.metainfo.xml
                 ${CMAKE_BINARY_DIR}/packaging/org.halvora.Halvora.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/org.halvora.Halvora.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

if(TARGET halvora-server)
  # systemd looks in <prefix>/lib/systemd/user whatever the library folder is called.
  halvora_install_with_bindir(${CMAKE_CURRENT_LIST_DIR}/halvora-server.service.in
                              lib/systemd/user)
endif()

set(CPACK_PACKAGE_NAME halvora)
set(CPACK_PACKAGE_VENDOR "Halvora")
set(CPACK_PACKAGE_CONTACT "Halvora developers <halvora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small online role-playing game on tile maps, with a sandbox server")
set(CPACK_PACKAGE_DESCRIPTION
    "The player's program of a small online role-playing game on 2-D tile maps, and a sandbox server to play it on one machine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Dependencies from the libraries the programs actually link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Music needs a General MIDI SoundFont; without one the game is silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm")
# The play screen's text is laid out for DejaVu Sans Mono.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
