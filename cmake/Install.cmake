# Installation as a desktop program: the program in bin, its data (settings, layouts, templates) in
# share/tavorin, where it looks for them from its own folder, and the desktop entry, the icon and the
# document type where the desktop finds them. `cpack -G DEB` packs the same tree for /usr.

include_guard(GLOBAL)
include(GNUInstallDirs)

set(_tavorin_data_dir "${CMAKE_INSTALL_DATADIR}/tavorin")
install(TARGETS tavorin RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/resources/Setting/" DESTINATION "${_tavorin_data_dir}/Setting"
        PATTERN ".keep" EXCLUDE)
install(DIRECTORY "${TAVORIN_TEMPLATE_DIR}/" DESTINATION "${_tavorin_data_dir}/Setting/template"
        FILES_MATCHING PATTERN "*.xlsx")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/resources/xrc/" DESTINATION "${_tavorin_data_dir}/xrc"
        FILES_MATCHING PATTERN "*.xrc")
install(FILES "${CMAKE_SOURCE_DIR}/resources/share/applications/tavorin.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/resources/share/icons/hicolor/scalable/apps/tavorin.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${CMAKE_SOURCE_DIR}/resources/share/mime/packages/tavorin.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")

set(CPACK_PACKAGE_NAME "tavorin")
set(CPACK_PACKAGE_VENDOR "Tavorin")
set(CPACK_PACKAGE_CONTACT "Tavorin <tavorin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Teaching hours of one school year for Japanese schools")
set(CPACK_PACKAGE_DESCRIPTION "Keeps the yearly plan of school days, the class and teacher timetables with their
day-by-day changes and the counts of planned and actual hours of one school year, and writes spreadsheet reports.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
# The libraries the program links are found by dpkg-shlibdeps; what it starts or shows is named here:
# the office that writes and reads the workbooks, and the fonts of the Japanese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libreoffice-calc, fonts-noto-cjk")
# Outside a desktop session xdg-open asks `mimetype` (libfile-mimeinfo-perl) for a file's type, which
# reads the MIME database; without it, it asks file(1), which takes a school-year file for another format.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, libfile-mimeinfo-perl")
configure_file("${CMAKE_SOURCE_DIR}/cmake/debian/postinst.in" "${CMAKE_BINARY_DIR}/debian/postinst" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/debian/postinst")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR "DEB")
include(CPack)
