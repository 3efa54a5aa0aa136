# A desktop citizen: `cmake --install` puts the binary, the desktop entry, the icons (drawn by
# tessellon-icons at build time) and the AppStream metainfo in their XDG places;
# `cpack -G DEB` packs the same tree.
include(GNUInstallDirs)

set(TESSELLON_RELEASE_DATE "2026-12-24")  # of this version

set(TESSELLON_ICON_SIZES 256 64 48)
set(icon_dir ${PROJECT_BINARY_DIR}/icons)
set(icon_files)
foreach(size ${TESSELLON_ICON_SIZES})
  list(APPEND icon_files ${icon_dir}/${size}x${size}/${TESSELLON_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND tessellon-icons ${icon_dir} ${TESSELLON_APP_ID} ${TESSELLON_ICON_SIZES}
  DEPENDS tessellon-icons
  COMMENT "Drawing the app icons")
add_custom_target(tessellon_icons ALL DEPENDS ${icon_files})

# Where the release publishes docs/screenshot.png (made by scripts from docs/first-build.txt).
set(TESSELLON_SCREENSHOT_URL "${TESSELLON_DEVELOPER_URL}screenshot.png" CACHE STRING
    "The metainfo's screenshot")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tessellon.desktop.in
               ${PROJECT_BINARY_DIR}/packaging/${TESSELLON_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tessellon.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${TESSELLON_APP_ID}.metainfo.xml @ONLY)

# Debian keeps games in /usr/games: a DEB build sets this to "games".
set(TESSELLON_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the binary goes, under the prefix")
install(TARGETS tessellon RUNTIME DESTINATION ${TESSELLON_INSTALL_BINDIR})
target_link_options(tessellon PRIVATE -Wl,-z,relro,-z,now)  # full RELRO, as distributions ship
install(FILES ${PROJECT_BINARY_DIR}/packaging/${TESSELLON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${TESSELLON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${TESSELLON_ICON_SIZES})
  install(FILES ${icon_dir}/${size}x${size}/${TESSELLON_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog and the manual page, compressed as Debian expects them.
set(gz_dir ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${gz_dir}/changelog.gz ${gz_dir}/tessellon.6.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${gz_dir}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/tessellon.6 > ${gz_dir}/tessellon.6.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_CURRENT_LIST_DIR}/tessellon.6)
add_custom_target(tessellon_docs ALL DEPENDS ${gz_dir}/changelog.gz ${gz_dir}/tessellon.6.gz)
install(FILES ${gz_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${gz_dir}/tessellon.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME tessellon)
set(CPACK_PACKAGE_VENDOR "The Tessellon developers")
set(CPACK_PACKAGE_CONTACT "Tessellon developers <tessellon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D brick-building sandbox")
set(CPACK_PACKAGE_DESCRIPTION "Build freely with 37 kinds of bricks on a ground plate:\n\
step them, stack them, turn them, paint them from a 29-colour palette and\n\
orbit the camera. Bricks are rigid bodies. Builds are saved on the device.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the UI font; links open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TESSELLON_DEVELOPER_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
