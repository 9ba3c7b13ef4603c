# SPDX-License-Identifier: MIT
# The installed icons, made at build time from the one 32 x 32 source: the hicolor theme's PNGs
# for the desktop and the .ico for the Windows program file. tools/icontool.cpp says how it scales.
#
# Sets BRAMBULYA_ICON_SIZES, BRAMBULYA_ICON_DIR (the generated hicolor tree) and BRAMBULYA_ICO.

set(BRAMBULYA_ICON_SOURCE "${PROJECT_SOURCE_DIR}/resources/icon.xpm")
set(BRAMBULYA_ICON_SIZES 16 22 24 32 48 64 128 256)
# The sizes Windows asks of a program's icon, from the 16 px of lists to the 256 px of large tiles.
set(BRAMBULYA_ICO_SIZES 16 24 32 48 64 128 256)
set(BRAMBULYA_ICON_DIR "${CMAKE_BINARY_DIR}/packaging/hicolor")
set(BRAMBULYA_ICO "${CMAKE_BINARY_DIR}/packaging/${PROJECT_NAME}.ico")

include("${CMAKE_CURRENT_LIST_DIR}/icontool.cmake")

set(icon_files "")
foreach(size IN LISTS BRAMBULYA_ICON_SIZES)
    list(APPEND icon_files "${BRAMBULYA_ICON_DIR}/${size}x${size}/apps/${BRAMBULYA_APP_ID}.png")
endforeach()

add_custom_command(
    OUTPUT ${icon_files}
    COMMAND ${icontool_command} png "${BRAMBULYA_ICON_SOURCE}" "${BRAMBULYA_ICON_DIR}" "${BRAMBULYA_APP_ID}"
            ${BRAMBULYA_ICON_SIZES}
    DEPENDS ${icontool_depends} "${BRAMBULYA_ICON_SOURCE}"
    COMMENT "Scaling the application icon for the hicolor theme"
    VERBATIM)
add_custom_command(
    OUTPUT "${BRAMBULYA_ICO}"
    COMMAND ${icontool_command} ico "${BRAMBULYA_ICON_SOURCE}" "${BRAMBULYA_ICO}" ${BRAMBULYA_ICO_SIZES}
    DEPENDS ${icontool_depends} "${BRAMBULYA_ICON_SOURCE}"
    COMMENT "Making the Windows icon file"
    VERBATIM)
add_custom_target(brambulya_icons ALL DEPENDS ${icon_files} "${BRAMBULYA_ICO}")

if(UNIX AND NOT APPLE)
    foreach(size IN LISTS BRAMBULYA_ICON_SIZES)
        install(FILES "${BRAMBULYA_ICON_DIR}/${size}x${size}/apps/${BRAMBULYA_APP_ID}.png"
                DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
    endforeach()
endif()
