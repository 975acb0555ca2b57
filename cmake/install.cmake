# Installing the three programs with their manual pages, desktop entry, icon
# and documents (make install, make uninstall), and the Debian package of
# them (make package).
include(GNUInstallDirs)
set(GLYM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/glymora)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# The icon, drawn from the 8x16 ROM set at the sizes of the icon theme.
set(ICON_SIZES 16 32 48 64 128 256)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_executable(icongen ${CMAKE_SOURCE_DIR}/tools/icongen/main.cpp
                       ${CMAKE_SOURCE_DIR}/platform/host/sdl/icon.cpp)
target_link_libraries(icongen PRIVATE glym_host_flags rom_font_tables PkgConfig::PNG)
set(ICON_FILES)
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${ICON_DIR}/glymora-${size}.png)
endforeach()
add_custom_command(OUTPUT ${ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}
  COMMAND icongen ${ICON_DIR}
  DEPENDS icongen
  COMMENT "Drawing the icon")

# Manual pages and the changelog, compressed as Debian keeps them.
set(DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(COMPRESSED_DOCS)
foreach(source man/glymora.1 man/glymload.1 man/glymconv.1 changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${DOC_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOC_DIR}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${PACKAGING_DIR}/${source} ${DOC_DIR}/${name}.gz
    DEPENDS ${PACKAGING_DIR}/${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND COMPRESSED_DOCS ${DOC_DIR}/${name}.gz)
endforeach()
add_custom_target(install_data ALL DEPENDS ${ICON_FILES} ${COMPRESSED_DOCS})

install(TARGETS glymora glymload glymconv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DOC_DIR}/glymora.1.gz ${DOC_DIR}/glymload.1.gz ${DOC_DIR}/glymconv.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING_DIR}/glymora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/glymora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME glymora.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${PACKAGING_DIR}/copyright DESTINATION ${GLYM_DOC_DIR})
install(FILES ${DOC_DIR}/changelog.gz DESTINATION ${GLYM_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/LICENSES/ DESTINATION ${GLYM_DOC_DIR}/LICENSES)

# make uninstall: what the last make install wrote, as it listed it (its
# DESTDIR included).
add_custom_target(uninstall
  COMMAND sh -c "test -f installed_files.txt || { echo 'nothing installed from here' >&2; exit 1; }; while IFS= read -r f || [ -n \"$f\" ]; do rm -f \"$f\"; done < installed_files.txt && rm -f installed_files.txt"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Removing the installed files"
  VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glymora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Glymora Makers")
set(CPACK_PACKAGE_CONTACT "Glymora maintainers <maintainers@users.noreply.c-seed-9a775320.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and loader for EGA/VGA text-mode fonts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Glymora edits the 256-glyph character sets, 8 pixels wide and 1 to 16 rows
high, of EGA and VGA text mode, on an emulated EGA/VGA screen in a window:
glyph by glyph in an enlarged grid, or the whole font at once. glymload
installs such a font on a Linux virtual console, and glymconv converts fonts
to and from the console's PSF, X's BDF, PNG sheets, raw dumps and C source.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
