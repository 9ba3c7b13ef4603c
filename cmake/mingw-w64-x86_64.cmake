# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX thread model, which Qt 6 needs
# for std::thread). Used to build Qt for Windows (scripts/windows.sh) and, through Qt's
# qt.toolchain.cmake, the game itself (preset `windows`).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(BRAMBULYA_MINGW_TRIPLET x86_64-w64-mingw32)
# The -posix names explicitly: the unsuffixed ones are alternatives that may point to the win32
# thread model.
set(CMAKE_C_COMPILER ${BRAMBULYA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRAMBULYA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BRAMBULYA_MINGW_TRIPLET}-windres)
find_program(CMAKE_AR ${BRAMBULYA_MINGW_TRIPLET}-ar REQUIRED)
find_program(CMAKE_RANLIB ${BRAMBULYA_MINGW_TRIPLET}-ranlib REQUIRED)
find_program(CMAKE_STRIP ${BRAMBULYA_MINGW_TRIPLET}-strip)
find_program(CMAKE_OBJDUMP ${BRAMBULYA_MINGW_TRIPLET}-objdump)

# Libraries and headers from the mingw tree only; programs (moc, rcc, wine, ...) from the build
# machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BRAMBULYA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
