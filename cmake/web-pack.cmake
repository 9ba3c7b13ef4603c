# SPDX-License-Identifier: MIT
# Run by the target brambulya_site (cmake/web.cmake) with cmake -P: puts the program's files, the
# icons and the licences into the site folder, then packs the whole folder into the zip. The zip is
# written beside its place and moved there when complete.
cmake_minimum_required(VERSION 3.25)
foreach(variable SOURCE_DIR SITE_DIR PROGRAM_DIR PROGRAM_NAME ICON_DIR ICON_SIZES QT_PREFIX SOURCE_ARCHIVE VERSION ZIP)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "web-pack.cmake: ${variable} is not set")
    endif()
endforeach()

# The program: its JavaScript runtime, its WebAssembly module and Qt's loader.
foreach(file ${PROGRAM_NAME}.js ${PROGRAM_NAME}.wasm qtloader.js)
    if(NOT EXISTS "${PROGRAM_DIR}/${file}")
        message(FATAL_ERROR "web-pack.cmake: the build made no ${file}")
    endif()
    file(COPY_FILE "${PROGRAM_DIR}/${file}" "${SITE_DIR}/${file}" ONLY_IF_DIFFERENT)
endforeach()

file(MAKE_DIRECTORY "${SITE_DIR}/icons")
foreach(size IN LISTS ICON_SIZES)
    file(COPY_FILE "${ICON_DIR}/${size}x${size}/apps/${PROGRAM_NAME}.png" "${SITE_DIR}/icons/${PROGRAM_NAME}-${size}.png"
         ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE "${ICON_DIR}/favicon.ico" "${SITE_DIR}/favicon.ico" ONLY_IF_DIFFERENT)

# The game's source, from the clone: the files git knows, else the clone's folders as they are.
find_program(GIT git)
set(sources "")
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT}" -c core.quotepath=off ls-files WORKING_DIRECTORY "${SOURCE_DIR}"
                    OUTPUT_VARIABLE listed RESULT_VARIABLE git_result)
    if(git_result EQUAL 0)
        string(REPLACE "\n" ";" sources "${listed}")
    endif()
endif()
if(NOT sources)
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
    list(FILTER sources EXCLUDE REGEX "^(build|\\.git)/")
endif()
# The screenshots are pictures of the game, not its source.
list(FILTER sources EXCLUDE REGEX "^docs/screenshots/")
list(FILTER sources EXCLUDE REGEX "^$")
set(existing "")
foreach(source IN LISTS sources)
    if(EXISTS "${SOURCE_DIR}/${source}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${source}")
        list(APPEND existing "${source}")
    endif()
endforeach()
# The same archive from every build of a commit: the files in git's order, root's, with the modes
# the umask leaves out put back, the build's time (SOURCE_DATE_EPOCH, which the build sets for its
# steps), and no time or name in gzip's header.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch 946684800)
endif()
execute_process(COMMAND tar -c --no-recursion --format=gnu --owner=0 --group=0 --numeric-owner
                        --mode=a+rX,u+w,go-w --mtime=@${epoch} -- ${existing}
                COMMAND gzip -9 -n
                OUTPUT_FILE "${SOURCE_ARCHIVE}.part"
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULTS_VARIABLE tar_results)
if(NOT tar_results STREQUAL "0;0")
    file(REMOVE "${SOURCE_ARCHIVE}.part")
    message(FATAL_ERROR "web-pack.cmake: could not pack the game's source")
endif()
file(RENAME "${SOURCE_ARCHIVE}.part" "${SOURCE_ARCHIVE}")

# The licences, and where everything in the program comes from.
set(licenses "${SITE_DIR}/licenses")
file(REMOVE_RECURSE "${licenses}")
file(MAKE_DIRECTORY "${licenses}/brambulya" "${licenses}/Qt" "${licenses}/fonts" "${licenses}/emscripten")
file(COPY_FILE "${SOURCE_DIR}/LICENSE" "${licenses}/brambulya/LICENSE.txt")
get_filename_component(source_archive_name "${SOURCE_ARCHIVE}" NAME)
file(COPY_FILE "${SOURCE_ARCHIVE}" "${licenses}/brambulya/${source_archive_name}")
if(NOT EXISTS "${QT_PREFIX}/share/licenses/qtbase" OR NOT EXISTS "${QT_PREFIX}/BUILT-FROM.txt")
    message(FATAL_ERROR "web-pack.cmake: ${QT_PREFIX} has no licence texts or BUILT-FROM.txt (build it with scripts/web.sh)")
endif()
file(COPY "${QT_PREFIX}/share/licenses/qtbase/" DESTINATION "${licenses}/Qt")
file(COPY_FILE "${QT_PREFIX}/BUILT-FROM.txt" "${licenses}/Qt/BUILT-FROM.txt")
foreach(package fonts-liberation fonts-dejavu-core)
    if(EXISTS "/usr/share/doc/${package}/copyright")
        file(COPY_FILE "/usr/share/doc/${package}/copyright" "${licenses}/fonts/${package}-copyright.txt")
    endif()
endforeach()
if(EXISTS "/usr/share/doc/emscripten/copyright")
    file(COPY_FILE "/usr/share/doc/emscripten/copyright" "${licenses}/emscripten/copyright.txt")
endif()
file(READ "${QT_PREFIX}/BUILT-FROM.txt" built_from)
string(REGEX MATCH "qt6-base [^ \n]+" qt_source "${built_from}")
string(REPLACE "qt6-base " "" qt_source_version "${qt_source}")
string(REGEX REPLACE "[+~-].*$" "" qt_upstream_version "${qt_source_version}")
file(WRITE "${licenses}/README.txt" "\
Игра «Брамбуля» ${VERSION}, web edition: licences and sources
==============================================================

brambulya.wasm and brambulya.js are one program: the game, linked statically with Qt 6
(QtCore, QtGui, QtWidgets and the WebAssembly platform), the C and C++ libraries of Emscripten,
and three fonts.

The game
  Licence: brambulya/LICENSE.txt (MIT).
  Source: brambulya/${source_archive_name}, the complete source of this version.
  `scripts/web.sh` in it builds Qt for WebAssembly and this site again on Debian 12; to link the
  game with a changed Qt, point BRAMBULYA_QT_WASM at that Qt and run `scripts/web.sh`.

Qt ${qt_upstream_version}
  Used under the GNU Lesser General Public License, version 3: Qt/LGPL-3.0-only.txt, with the
  GNU GPL it refers to in Qt/GPL-3.0-only.txt. Qt/debian-copyright lists every part of the Qt
  source and its licence (the bundled FreeType, HarfBuzz, libpng, zlib, PCRE2 and others).
  Source: Debian's source package qt6-base ${qt_source_version}
    (`apt-get source qt6-base=${qt_source_version}` on Debian 12, or
    https://snapshot.debian.org/package/qt6-base/${qt_source_version}/),
  with the changes in Qt/patches/ applied, configured as Qt/BUILT-FROM.txt says.
  You may link the game with a changed version of Qt: see \"The game\" above.

Fonts (embedded in the program)
  Liberation Sans and Liberation Mono (SIL Open Font License 1.1) and DejaVu Sans (Bitstream Vera
  and DejaVu licence), as Debian ships them: fonts/.

Emscripten's runtime libraries (musl, libc++, libc++abi, compiler-rt: MIT and NCSA licences)
  emscripten/copyright.txt.
")

# The zip of the whole site.
file(GLOB_RECURSE site_files RELATIVE "${SITE_DIR}" "${SITE_DIR}/*")
list(SORT site_files)
if(NOT "index.html" IN_LIST site_files)
    message(FATAL_ERROR "web-pack.cmake: the site has no index.html")
endif()
# Each file 0644 and of the build's time, in byte order, without extra fields (cmake/archive.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/archive.cmake")
find_program(ZIP_PROGRAM zip REQUIRED)
brambulya_zip(ZIP "${ZIP_PROGRAM}" OUTPUT "${ZIP}.part" DIRECTORY "${SITE_DIR}" ENTRIES ${site_files})
file(RENAME "${ZIP}.part" "${ZIP}")
