# SPDX-License-Identifier: MIT
# The Windows release of a cross build: a folder with the program and everything it loads, packed
# as brambulya-<version>-win64.zip, and the NSIS installer brambulya-<version>-setup.exe, both in
# the build folder. cmake/windows-pack.cmake says what goes into the folder.

set(BRAMBULYA_RELEASE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(BRAMBULYA_RELEASE_NAME "${PROJECT_NAME}-${BRAMBULYA_RELEASE_VERSION}")
set(BRAMBULYA_RELEASE_DIR "${CMAKE_BINARY_DIR}/release/${BRAMBULYA_RELEASE_NAME}")
set(BRAMBULYA_FILE_LIST "${CMAKE_BINARY_DIR}/release/files.nsh")
set(BRAMBULYA_ZIP "${CMAKE_BINARY_DIR}/${BRAMBULYA_RELEASE_NAME}-win64.zip")
set(BRAMBULYA_SETUP "${CMAKE_BINARY_DIR}/${BRAMBULYA_RELEASE_NAME}-setup.exe")

# Build-machine tools, never looked for inside the mingw tree.
find_program(BRAMBULYA_MINGW_OBJDUMP x86_64-w64-mingw32-objdump NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(BRAMBULYA_MINGW_STRIP x86_64-w64-mingw32-strip NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(BRAMBULYA_ZIP_PROGRAM zip NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(BRAMBULYA_MAKENSIS makensis NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Where the DLLs come from: Qt's bin folder, then the compiler's runtime (libstdc++, libgcc) and
# the mingw tree's (winpthread).
get_filename_component(qt_windows_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
set(BRAMBULYA_DLL_DIRS "${qt_windows_prefix}/bin")
foreach(runtime IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
        message(FATAL_ERROR "The compiler does not know where ${runtime} is")
    endif()
    get_filename_component(runtime_dir "${runtime_path}" DIRECTORY)
    get_filename_component(runtime_dir "${runtime_dir}" REALPATH)
    list(APPEND BRAMBULYA_DLL_DIRS "${runtime_dir}")
endforeach()

# Qt's Russian texts come from Debian's qt6-translations-l10n (the same for every platform).
find_file(BRAMBULYA_QTBASE_RU qtbase_ru.qm
          PATHS "${QT_HOST_PATH}/share/qt6/translations" /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT BRAMBULYA_QTBASE_RU)
    message(FATAL_ERROR "Qt's Russian translation qtbase_ru.qm is missing (Debian: qt6-translations-l10n)")
endif()
# The program in the build tree (and a test beside it) finds them where the released one does.
configure_file("${BRAMBULYA_QTBASE_RU}" "${CMAKE_BINARY_DIR}/translations/qtbase_ru.qm" COPYONLY)
set(qt_licenses "${qt_windows_prefix}/share/licenses/qtbase")
if(NOT EXISTS "${qt_licenses}/LGPL-3.0-only.txt")
    message(FATAL_ERROR "Qt's licence texts are missing from ${qt_licenses}: rebuild Qt with scripts/windows.sh")
endif()

# The plugins the program loads, by their folder beside the program.
set(BRAMBULYA_WINDOWS_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll)
set(plugin_files "")
foreach(plugin IN LISTS BRAMBULYA_WINDOWS_PLUGINS)
    list(APPEND plugin_files "${qt_windows_prefix}/plugins/${plugin}")
endforeach()

set(pack_script "${PROJECT_SOURCE_DIR}/cmake/windows-pack.cmake")
set(BRAMBULYA_SYSTEM_DLLS "${PROJECT_SOURCE_DIR}/cmake/windows-system-dlls.txt")
# What the pack step is given but its outputs and DLL folders; the tests pack again with these,
# elsewhere. (A list held in a list is joined by $<SEMICOLON>, which stays one argument.)
list(JOIN BRAMBULYA_WINDOWS_PLUGINS "$<SEMICOLON>" plugins_argument)
list(JOIN BRAMBULYA_DLL_DIRS "$<SEMICOLON>" BRAMBULYA_DLL_DIRS_ARGUMENT)
set(BRAMBULYA_PACK_INPUTS
    "-DPROGRAM=$<TARGET_FILE:brambulya>"
    "-DQT_PLUGIN_DIR=${qt_windows_prefix}/plugins"
    "-DPLUGINS=${plugins_argument}"
    "-DSYSTEM_DLLS=${BRAMBULYA_SYSTEM_DLLS}"
    "-DQTBASE_RU=${BRAMBULYA_QTBASE_RU}"
    "-DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE"
    "-DQT_LICENSES=${qt_licenses}"
    "-DOBJDUMP=${BRAMBULYA_MINGW_OBJDUMP}"
    "-DSTRIP=${BRAMBULYA_MINGW_STRIP}"
    "-DZIP=${BRAMBULYA_ZIP_PROGRAM}")
add_custom_command(
    OUTPUT "${BRAMBULYA_ZIP}" "${BRAMBULYA_FILE_LIST}" "${BRAMBULYA_RELEASE_DIR}/${PROJECT_NAME}.exe"
    COMMAND "${CMAKE_COMMAND}" ${BRAMBULYA_PACK_INPUTS}
            "-DDLL_DIRS=${BRAMBULYA_DLL_DIRS}"
            "-DRELEASE_DIR=${BRAMBULYA_RELEASE_DIR}"
            "-DFILE_LIST=${BRAMBULYA_FILE_LIST}"
            "-DZIP_FILE=${BRAMBULYA_ZIP}"
            -P "${pack_script}"
    DEPENDS brambulya "${pack_script}" "${PROJECT_SOURCE_DIR}/cmake/archive.cmake" "${BRAMBULYA_SYSTEM_DLLS}" ${plugin_files} "${BRAMBULYA_QTBASE_RU}"
            "${PROJECT_SOURCE_DIR}/LICENSE"
    COMMENT "Packing ${BRAMBULYA_RELEASE_NAME}-win64.zip"
    VERBATIM)
add_custom_target(brambulya_zip ALL DEPENDS "${BRAMBULYA_ZIP}")

# The installer, from the same folder. Its script is made from the title, author and version.
string(REPLACE "\"" "$\\\"" BRAMBULYA_TITLE_NSIS "${BRAMBULYA_TITLE}")
string(REPLACE "\"" "$\\\"" BRAMBULYA_AUTHOR_NSIS "${BRAMBULYA_AUTHOR}")
string(REGEX REPLACE "\"([^\"]*)\"" "«\\1»" BRAMBULYA_SHORTCUT_NAME "${BRAMBULYA_TITLE}")
string(REPLACE "\"" "" BRAMBULYA_SHORTCUT_NAME "${BRAMBULYA_SHORTCUT_NAME}")
set(BRAMBULYA_INSTALL_FOLDER "Brambulya")
set(BRAMBULYA_NSI_FILE "${CMAKE_BINARY_DIR}/packaging/installer.nsi")
configure_file("${PROJECT_SOURCE_DIR}/resources/installer.nsi.in" "${BRAMBULYA_NSI_FILE}" @ONLY)
add_custom_command(
    OUTPUT "${BRAMBULYA_SETUP}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${BRAMBULYA_SETUP}.part"
    COMMAND "${BRAMBULYA_MAKENSIS}" -V2 -INPUTCHARSET UTF8
            "-DFILE_LIST=${BRAMBULYA_FILE_LIST}"
            "-DICON_FILE=${BRAMBULYA_ICO}"
            "-DOUT_FILE=${BRAMBULYA_SETUP}.part"
            "${BRAMBULYA_NSI_FILE}"
    COMMAND "${CMAKE_COMMAND}" -E rename "${BRAMBULYA_SETUP}.part" "${BRAMBULYA_SETUP}"
    DEPENDS "${BRAMBULYA_ZIP}" "${BRAMBULYA_FILE_LIST}" "${BRAMBULYA_NSI_FILE}" "${BRAMBULYA_ICO}"
    COMMENT "Making ${BRAMBULYA_RELEASE_NAME}-setup.exe"
    VERBATIM)
add_custom_target(brambulya_setup ALL DEPENDS "${BRAMBULYA_SETUP}")
