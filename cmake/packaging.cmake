# SPDX-License-Identifier: MIT
# Desktop integration and packages: the desktop entry, the AppStream metainfo file and the icons
# (installed on Linux and other freedesktop systems), the Windows version resource, and the Debian
# package built by `cpack -G DEB`. Everything here takes the title, author, version and id from
# the variables of the top-level CMakeLists.txt, as appinfo.h does for the program.

set(BRAMBULYA_EXECUTABLE "${PROJECT_NAME}")
set(BRAMBULYA_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")

include("${CMAKE_CURRENT_LIST_DIR}/icons.cmake")

# The same texts, escaped for XML and for resource-script strings (where " is written "").
foreach(name IN ITEMS TITLE AUTHOR)
    string(REPLACE "&" "&amp;" BRAMBULYA_${name}_XML "${BRAMBULYA_${name}}")
    string(REPLACE "<" "&lt;" BRAMBULYA_${name}_XML "${BRAMBULYA_${name}_XML}")
    string(REPLACE ">" "&gt;" BRAMBULYA_${name}_XML "${BRAMBULYA_${name}_XML}")
    string(REPLACE "\"" "\"\"" BRAMBULYA_${name}_RC "${BRAMBULYA_${name}}")
endforeach()

set(BRAMBULYA_DESKTOP_FILE "${BRAMBULYA_PACKAGING_DIR}/${BRAMBULYA_APP_ID}.desktop")
set(BRAMBULYA_METAINFO_FILE "${BRAMBULYA_PACKAGING_DIR}/${BRAMBULYA_APP_ID}.metainfo.xml")
set(BRAMBULYA_RC_FILE "${BRAMBULYA_PACKAGING_DIR}/version.rc")
configure_file("${PROJECT_SOURCE_DIR}/resources/brambulya.desktop.in" "${BRAMBULYA_DESKTOP_FILE}" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/resources/metainfo.xml.in" "${BRAMBULYA_METAINFO_FILE}" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/resources/version.rc.in" "${BRAMBULYA_RC_FILE}" @ONLY)

# The manual page and the changelog (the versions of the history window, newest first; add one
# with each new version), compressed as Debian keeps them: at the highest level, without a time
# stamp or file name, so that every build makes the same bytes.
set(BRAMBULYA_MANPAGE_GZ "${BRAMBULYA_PACKAGING_DIR}/brambulya.6.gz")
set(BRAMBULYA_CHANGELOG_GZ "${BRAMBULYA_PACKAGING_DIR}/changelog.gz")
configure_file("${PROJECT_SOURCE_DIR}/resources/brambulya.6.in" "${BRAMBULYA_PACKAGING_DIR}/brambulya.6" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/resources/changelog.in" "${BRAMBULYA_PACKAGING_DIR}/changelog" @ONLY)
if(UNIX AND NOT APPLE)
    find_program(GZIP_PROGRAM gzip REQUIRED)
    foreach(document IN ITEMS brambulya.6 changelog)
        add_custom_command(OUTPUT "${BRAMBULYA_PACKAGING_DIR}/${document}.gz"
                           COMMAND "${GZIP_PROGRAM}" -9 -n -c "${BRAMBULYA_PACKAGING_DIR}/${document}"
                                   > "${BRAMBULYA_PACKAGING_DIR}/${document}.gz"
                           DEPENDS "${BRAMBULYA_PACKAGING_DIR}/${document}"
                           VERBATIM)
    endforeach()
    add_custom_target(brambulya_documents ALL DEPENDS "${BRAMBULYA_MANPAGE_GZ}" "${BRAMBULYA_CHANGELOG_GZ}")
endif()

if(UNIX AND NOT APPLE)
    install(FILES "${BRAMBULYA_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    install(FILES "${BRAMBULYA_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
    # Where Debian keeps a package's licence.
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME copyright)
    install(FILES "${BRAMBULYA_CHANGELOG_GZ}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    install(FILES "${BRAMBULYA_MANPAGE_GZ}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endif()

# Building the program makes its icons too, so that it can be installed right after.
add_dependencies(brambulya brambulya_icons)

# The program file carries its icon and version on Windows; the icon is made at build time.
if(WIN32)
    set_source_files_properties("${BRAMBULYA_RC_FILE}" PROPERTIES OBJECT_DEPENDS "${BRAMBULYA_ICO}")
    target_sources(brambulya PRIVATE "${BRAMBULYA_RC_FILE}")
endif()

# The Debian package: `cpack -G DEB` in the build directory writes brambulya_4.3.0_amd64.deb.
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(CPACK_PACKAGE_VENDOR "${BRAMBULYA_AUTHOR}")
set(CPACK_PACKAGE_CONTACT "${BRAMBULYA_AUTHOR} <${BRAMBULYA_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-guessing game with a Russian interface")
# The long description, in lines short enough for Debian's package tools.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "The computer picks a whole number from 1 to 100 and the player has seven"
    "tries to find it. After each guess the game says whether the hidden number"
    "is greater or less, and counts the tries. Every number guessed is rewarded"
    "with a crude one-liner; on leaving, the game reports how long it was played."
    ""
    "All texts of the game are in Russian.")
if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the fonts that stand in for the windows' design fonts
# are read at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# Qt's own Russian texts for the buttons of its dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The program moves to /usr/games in the package.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/debianlayout.cmake")
# The same package from every build of a commit: the folders are 0755 whatever the umask, and
# the package's members and files carry the commit's time (cmake/debianlayout.cmake hands it to
# CPack as SOURCE_DATE_EPOCH).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_BRAMBULYA_SOURCE_DATE_EPOCH "${BRAMBULYA_SOURCE_DATE_EPOCH}")
include(CPack)
