# What `cmake --install` puts in place, and the Debian package CPack builds from it: the
# program with one link per channel name, its desktop entry, its icon (the drawing and
# PNG renderings of it), its AppStream metadata, and the copyright and changelog Debian asks
# for. The program keeps its data in the user's data folder; nothing is installed for it.
include(GNUInstallDirs)

set(QUENBY_CHANNEL_NAMES zorvik sundle-cu tarn-cu pelm-cu olvar-cu quarn-cu)

install(TARGETS quenby RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program's modules (the sound and speech, the spreadsheet writer, the ZIP archives, the
# charts, the network sockets, the serial devices, the drawings), where the program looks for
# them (foundation/CMakeLists.txt).
install(TARGETS quenby_audio quenby_xlsx quenby_zip quenby_charts quenby_net quenby_serial
                quenby_svg
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quenby)
foreach(channel ${QUENBY_CHANNEL_NAMES})
  # The links made beside the built program, installed as links.
  install(FILES $<TARGET_FILE_DIR:quenby>/${channel} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

set(QUENBY_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${QUENBY_PACKAGING}/quenby.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUENBY_PACKAGING}/org.quenby.Quenby.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUENBY_PACKAGING}/quenby.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# What Debian asks of every package's documentation folder: the copyright, and the changelog
# compressed as its policy says (gzip -9, without name or time, so every build is the same).
set(QUENBY_PACKAGE_MAINTAINER "Quenby developers <developers@quenby.org>" CACHE STRING
    "The maintainer named by the Debian package and its changelog")
set(QUENBY_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quenby)
install(FILES ${QUENBY_PACKAGING}/copyright DESTINATION ${QUENBY_DOC_DIR})
configure_file(${QUENBY_PACKAGING}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
find_program(QUENBY_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${QUENBY_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(quenby_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${QUENBY_DOC_DIR})

# The PNG sizes are rendered from the drawing when the program is built.
find_program(QUENBY_RSVG_CONVERT rsvg-convert)
set(QUENBY_ICON_SIZES 16 24 32 48 64 128 256)
if(QUENBY_RSVG_CONVERT)
  set(icons)
  foreach(size ${QUENBY_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/quenby.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${QUENBY_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QUENBY_PACKAGING}/quenby.svg
      DEPENDS ${QUENBY_PACKAGING}/quenby.svg
      VERBATIM)
    list(APPEND icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(quenby_icons ALL DEPENDS ${icons})
else()
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) not found: the icon's PNG sizes "
                  "are not built, and an install lacks them. scripts/setup installs it.")
endif()

# ---- The Debian package (scripts/package) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenby)
set(CPACK_PACKAGE_VENDOR "Quenby")
set(CPACK_PACKAGE_CONTACT "${QUENBY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUENBY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool for fire alarm control panels")
# One text: a list of texts would be joined with ";".
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Keeps projects of conventional and addressable fire alarm control panels,\n"
    "edits their configuration, reads it from a panel and writes it back over a\n"
    "serial cable, a modem or TCP/IP, and prints reports.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The shared libraries the program and its modules link (Qt 6, libzip) are found by
# dpkg-shlibdeps; what it loads at run time without linking is named here: OpenSSL's cipher
# library (loaded on the first cipher), the speech engine of the training narrations and the
# fonts the reports are laid out in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3, qt6-speech-flite-plugin, fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)
