# The program as a Linux desktop installs it: `cmake --install` puts the
# program, its desktop entry, its icon and the MIME type of its track files
# under the prefix (cli/CMakeLists.txt adds vanemark-track and its manual
# page), and CPack makes the Debian package vanemark_<version>_amd64.deb of
# the same files (scripts/package_deb.sh).
# Included from the top folder, so that CPack sees its settings.
include(GNUInstallDirs)

set(VANEMARK_ICON ${CMAKE_CURRENT_SOURCE_DIR}/packaging/vanemark.svg)
install(FILES packaging/vanemark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VANEMARK_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vanemark RENAME copyright)
# The track file's own MIME type, for "Open in map program". Debian's
# shared-mime-info rebuilds its database when a package adds a file here;
# after `cmake --install`, update-mime-database PREFIX/share/mime does.
install(FILES packaging/vanemark-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME vanemark.xml)

# Menus that want pixels (and the icon theme's rule of a 48x48 one) get the
# same icon drawn at the usual sizes.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(vanemark_pngs)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/vanemark.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VANEMARK_ICON}
      DEPENDS ${VANEMARK_ICON}
      VERBATIM)
    list(APPEND vanemark_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(vanemark_icons ALL DEPENDS ${vanemark_pngs})
else()
  message(STATUS "rsvg-convert not found (package librsvg2-bin): only the scalable icon is installed")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vanemark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})  # all four parts
set(CPACK_PACKAGE_VENDOR "Vanemark")
set(CPACK_PACKAGE_CONTACT "Vanemark developers <vanemark@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vector arrow for OziExplorer maps as a track file")
set(CPACK_PACKAGE_DESCRIPTION
    "Vanemark puts a vector arrow onto an OziExplorer map. From the arrow's tip,
the direction it points in and its length in metres it works out the arrow's
outline on the WGS 84 ellipsoid and writes it as an OziExplorer track point
file (.plt): a closed red polygon that scales with the map when you zoom.
It writes KML, GPX and GeoJSON as well, and vanemark-track makes arrows,
one or a table of them, from the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vanemark_1.0.0.1_amd64.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The Qt 6, GeographicLib, C++ and C libraries that the programs link,
# found by dpkg-shlibdeps; Qt's X11 platform plugin comes with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# "Open in map program" asks xdg-mime for the program set for a file's type
# and opens files through xdg-open; without them the window works on and
# says that no map program is set.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info")
include(CPack)
