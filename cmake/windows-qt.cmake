# SPDX-License-Identifier: MIT
# Toolchain of the preset `windows`: Qt built for Windows by scripts/windows.sh, on top of the
# mingw-w64 toolchain in this folder. Qt's prefix is the environment variable BRAMBULYA_QT_WINDOWS
# when set, else the cache variable of that name, by default where scripts/windows.sh puts it (a
# folder whose name carries the stamp of the way it builds Qt).
if(DEFINED ENV{BRAMBULYA_QT_WINDOWS} AND NOT "$ENV{BRAMBULYA_QT_WINDOWS}" STREQUAL "")
    set(BRAMBULYA_QT_WINDOWS "$ENV{BRAMBULYA_QT_WINDOWS}" CACHE PATH "Qt built for x86_64-w64-mingw32" FORCE)
elseif(NOT BRAMBULYA_QT_WINDOWS)
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows.sh" prefix
                    OUTPUT_VARIABLE BRAMBULYA_QT_WINDOWS OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(BRAMBULYA_QT_WINDOWS "${BRAMBULYA_QT_WINDOWS}" CACHE PATH "Qt built for x86_64-w64-mingw32")
# Checks compile small projects with this file again; they need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRAMBULYA_QT_WINDOWS)
include("${CMAKE_CURRENT_LIST_DIR}/qtprefix.cmake")
brambulya_forget_other_qt("${BRAMBULYA_QT_WINDOWS}")

if(NOT EXISTS "${BRAMBULYA_QT_WINDOWS}/lib/cmake/Qt6/qt.toolchain.cmake")
    message(FATAL_ERROR "No Qt for Windows in ${BRAMBULYA_QT_WINDOWS}: run scripts/windows.sh, "
                        "or point BRAMBULYA_QT_WINDOWS at one")
endif()
# Qt's toolchain file loads the one Qt was built with by the path it had then; this clone's own.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
include("${BRAMBULYA_QT_WINDOWS}/lib/cmake/Qt6/qt.toolchain.cmake")
