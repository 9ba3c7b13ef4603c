# SPDX-License-Identifier: MIT
# The web edition (a build for Emscripten): the site folder ${CMAKE_BINARY_DIR}/site, which holds
# the page (web/), the program's files (brambulya.js, brambulya.wasm and Qt's loader qtloader.js),
# the icons and the licences, and the zip of that folder, brambulya-<version>-web.zip, whose root
# is the site's: unpacked on a static web host, or uploaded as an HTML5 game, it is the game.

set(BRAMBULYA_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(BRAMBULYA_WEB_ZIP
    "${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}-web.zip")
file(MAKE_DIRECTORY "${BRAMBULYA_SITE_DIR}")

# The program starts with a bigger heap than Emscripten's 16 MB; it grows as needed.
set_target_properties(brambulya PROPERTIES QT_WASM_INITIAL_MEMORY "32MB")
# What makes the download smaller (the README's "Web" section has the figures):
# - no image format plugins: the pictures are XPM and the icons PNG, which QtGui reads itself,
#   and Qt would link its GIF and ICO plugins by default;
# - asyncify (which lets a modal box's event loop wait) left out of the functions that never wait
#   in an event loop: drawing, text shaping, fonts, picture formats and the libraries under them
#   (asyncify-remove.json). A function listed there that does wait would crash the page.
qt_import_plugins(brambulya EXCLUDE_BY_TYPE imageformats)
target_link_options(brambulya PRIVATE "SHELL:-s ASYNCIFY_REMOVE=@${CMAKE_CURRENT_LIST_DIR}/asyncify-remove.json")
set_property(TARGET brambulya APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/asyncify-remove.json")

# The page's own files (web/CMakeLists.txt): its target brambulya_page puts them into the site.
add_subdirectory(web)

# The icons, scaled from the one source by the icon tool (built for the build machine): the
# page's favicon and the web app's icons up to the 512 px a splash screen of an installed app
# wants.
set(BRAMBULYA_ICON_SOURCE "${PROJECT_SOURCE_DIR}/resources/icon.xpm")
set(BRAMBULYA_WEB_ICON_SIZES 16 32 48 64 128 192 256 512)
set(web_icon_dir "${CMAKE_BINARY_DIR}/webicons")
include("${CMAKE_CURRENT_LIST_DIR}/icontool.cmake")
set(web_icon_files "")
foreach(size IN LISTS BRAMBULYA_WEB_ICON_SIZES)
    list(APPEND web_icon_files "${web_icon_dir}/${size}x${size}/apps/${PROJECT_NAME}.png")
endforeach()
add_custom_command(
    OUTPUT ${web_icon_files} "${web_icon_dir}/favicon.ico"
    COMMAND ${icontool_command} png "${BRAMBULYA_ICON_SOURCE}" "${web_icon_dir}" "${PROJECT_NAME}"
            ${BRAMBULYA_WEB_ICON_SIZES}
    COMMAND ${icontool_command} ico "${BRAMBULYA_ICON_SOURCE}" "${web_icon_dir}/favicon.ico" 16 32 48
    DEPENDS ${icontool_depends} "${BRAMBULYA_ICON_SOURCE}"
    COMMENT "Scaling the application icon for the page"
    VERBATIM)
add_custom_target(brambulya_web_icons DEPENDS ${web_icon_files} "${web_icon_dir}/favicon.ico")

# The game's own source goes into the zip beside the program (the MIT licence asks nothing of the
# kind, Qt's LGPL asks that a statically linked program can be linked again with a changed Qt):
# the files that make the build, without the build trees and the screenshots.
set(source_archive "${CMAKE_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}-source.tar.gz")

# Everything but the page goes into the site, then the zip is packed; both every build, as they
# are quick and the page's files may have changed.
add_custom_target(brambulya_site ALL
    COMMAND "${CMAKE_COMMAND}"
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DSITE_DIR=${BRAMBULYA_SITE_DIR}
            -DPROGRAM_DIR=$<TARGET_FILE_DIR:brambulya>
            -DPROGRAM_NAME=${PROJECT_NAME}
            -DICON_DIR=${web_icon_dir}
            "-DICON_SIZES=${BRAMBULYA_WEB_ICON_SIZES}"
            -DQT_PREFIX=${BRAMBULYA_QT_WASM}
            -DSOURCE_ARCHIVE=${source_archive}
            -DVERSION=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}
            -DZIP=${BRAMBULYA_WEB_ZIP}
            -P "${PROJECT_SOURCE_DIR}/cmake/web-pack.cmake"
    DEPENDS brambulya brambulya_page brambulya_web_icons
    COMMENT "Assembling the site and packing ${BRAMBULYA_WEB_ZIP}"
    VERBATIM)
