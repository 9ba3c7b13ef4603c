# SPDX-License-Identifier: MIT
# Toolchain of the preset `web`: Qt built for WebAssembly by scripts/web.sh, on Debian's emscripten.
# Qt's prefix is the environment variable BRAMBULYA_QT_WASM when set, else the cache variable of
# that name, by default where scripts/web.sh puts it.
if(DEFINED ENV{BRAMBULYA_QT_WASM} AND NOT "$ENV{BRAMBULYA_QT_WASM}" STREQUAL "")
    set(BRAMBULYA_QT_WASM "$ENV{BRAMBULYA_QT_WASM}" CACHE PATH "Qt built for WebAssembly" FORCE)
elseif(NOT BRAMBULYA_QT_WASM)
    # A folder whose name carries the stamp of the way scripts/web.sh builds Qt.
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/web.sh" prefix
                    OUTPUT_VARIABLE BRAMBULYA_QT_WASM OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(BRAMBULYA_QT_WASM "${BRAMBULYA_QT_WASM}" CACHE PATH "Qt built for WebAssembly")
# Checks compile small projects with this file again; they need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRAMBULYA_QT_WASM)
include("${CMAKE_CURRENT_LIST_DIR}/qtprefix.cmake")
brambulya_forget_other_qt("${BRAMBULYA_QT_WASM}")

if(NOT EXISTS "${BRAMBULYA_QT_WASM}/lib/cmake/Qt6/qt.toolchain.cmake")
    message(FATAL_ERROR "No Qt for WebAssembly in ${BRAMBULYA_QT_WASM}: run scripts/web.sh, "
                        "or point BRAMBULYA_QT_WASM at one")
endif()
# Qt's CMake functions look for emcc through an SDK folder: $EMSDK/.emscripten names the root
# under EMSDK where emcc is. Debian's emcc is in /usr/bin, so a folder of one link serves.
# The folder is made once per configure, in the build tree; the checks CMake compiles in folders of
# their own read this file again and keep it.
if(NOT DEFINED ENV{BRAMBULYA_EMSDK_LINKS})
    set(emsdk "${CMAKE_BINARY_DIR}/emsdk")
    if(NOT EXISTS "${emsdk}/bin/emcc")
        file(WRITE "${emsdk}/.emscripten" "EMSCRIPTEN_ROOT = '/bin'\n")
        file(MAKE_DIRECTORY "${emsdk}/bin")
        file(CREATE_LINK /usr/bin/emcc "${emsdk}/bin/emcc" SYMBOLIC)
    endif()
    set(ENV{BRAMBULYA_EMSDK_LINKS} "${emsdk}")
endif()
set(ENV{EMSDK} "$ENV{BRAMBULYA_EMSDK_LINKS}")
# Debian's emscripten toolchain, which Qt's toolchain file loads in turn.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake")
include("${BRAMBULYA_QT_WASM}/lib/cmake/Qt6/qt.toolchain.cmake")
