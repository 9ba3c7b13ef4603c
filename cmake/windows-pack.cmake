# SPDX-License-Identifier: MIT
# Script mode (cmake -P), run by cmake/windows.cmake: makes the release folder of the Windows
# program and packs it as a zip. The folder holds
#   brambulya.exe, and every DLL it or its plugins import that is not Windows' own (the Qt DLLs and
#     the mingw runtime), found in DLL_DIRS by following the imports;
#   the plugins (PLUGINS, by their folder: platforms/qwindows.dll, ...);
#   translations/qtbase_ru.qm, where the program looks for Qt's Russian texts;
#   LICENSE.txt (the game's) and licenses/Qt/ (Qt's, with its third-party parts').
# Every program and DLL is stripped. The pack fails, writing no zip, when a program's imports cannot
# be read or one of them is neither packed nor one of Windows' own (SYSTEM_DLLS, a file).
# FILE_LIST gets the NSIS macros that install and uninstall exactly these files
# (resources/installer.nsi.in). The folder and the zip are made under temporary names and renamed
# when complete, so a failed run leaves the previous ones, or none, never a half.

cmake_minimum_required(VERSION 3.25)

foreach(variable IN ITEMS PROGRAM RELEASE_DIR FILE_LIST ZIP_FILE QT_PLUGIN_DIR PLUGINS DLL_DIRS SYSTEM_DLLS QTBASE_RU
                          LICENSE QT_LICENSES OBJDUMP STRIP ZIP)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "windows-pack.cmake: ${variable} is not set")
    endif()
endforeach()

# The tools' words are read below ("DLL Name:"): they must speak English, whatever the builder's
# locale. LANGUAGE outranks every locale but C.
set(ENV{LC_ALL} C)
unset(ENV{LANGUAGE})

# A failure says what in one line (CMake wraps a message unless it begins with a blank) and leaves
# no half-made folder behind.
function(give_up text)
    file(REMOVE_RECURSE "${stage}")
    message(FATAL_ERROR " windows-pack.cmake: ${text}")
endfunction()

file(STRINGS "${SYSTEM_DLLS}" windows_dlls REGEX "^[^#].*\\.dll$")
if(NOT windows_dlls)
    message(FATAL_ERROR "windows-pack.cmake: ${SYSTEM_DLLS} names no DLL")
endif()

get_filename_component(release_name "${RELEASE_DIR}" NAME)
set(stage "${RELEASE_DIR}.part")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")

# The DLL names a PE file imports, in lower case. Every program and DLL imports some (Windows' own
# kernel32.dll at least): none means the dump was not understood.
function(pe_imports file out)
    execute_process(COMMAND "${OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        give_up("${OBJDUMP} cannot read ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
    set(names "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^DLL Name: " "" name "${line}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" name)
        list(APPEND names "${name}")
    endforeach()
    if(NOT names)
        get_filename_component(name "${file}" NAME)
        give_up("no imported DLL found in ${OBJDUMP} -p ${name}; not packed")
    endif()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

file(COPY "${PROGRAM}" DESTINATION "${stage}")
get_filename_component(program_name "${PROGRAM}" NAME)
set(queue "${stage}/${program_name}")
foreach(plugin IN LISTS PLUGINS)
    get_filename_component(plugin_folder "${plugin}" DIRECTORY)
    file(COPY "${QT_PLUGIN_DIR}/${plugin}" DESTINATION "${stage}/${plugin_folder}")
    list(APPEND queue "${stage}/${plugin}")
endforeach()

# Follow the imports: a DLL found in DLL_DIRS goes beside the program (where Windows looks first)
# and its own imports are followed in turn; any other must be Windows' own.
set(shipped "")
while(queue)
    list(POP_FRONT queue file)
    pe_imports("${file}" imports)
    foreach(dll IN LISTS imports)
        if(dll IN_LIST shipped)
            continue()
        endif()
        foreach(dir IN LISTS DLL_DIRS)
            file(GLOB candidates "${dir}/*.dll")
            foreach(candidate IN LISTS candidates)
                get_filename_component(candidate_name "${candidate}" NAME)
                string(TOLOWER "${candidate_name}" candidate_lower)
                if(candidate_lower STREQUAL dll)
                    file(COPY "${candidate}" DESTINATION "${stage}" FOLLOW_SYMLINK_CHAIN)
                    list(APPEND shipped "${dll}")
                    list(APPEND queue "${stage}/${candidate_name}")
                    break()
                endif()
            endforeach()
            if(dll IN_LIST shipped)
                break()
            endif()
        endforeach()
        if(NOT dll IN_LIST shipped AND NOT dll IN_LIST windows_dlls AND NOT dll MATCHES "^(api|ext)-ms-win-")
            file(RELATIVE_PATH importer "${stage}" "${file}")
            give_up("${importer} imports ${dll}, which is neither in ${DLL_DIRS} nor one of Windows' own; not packed")
        endif()
    endforeach()
endwhile()

file(GLOB_RECURSE binaries "${stage}/*.exe" "${stage}/*.dll")
foreach(binary IN LISTS binaries)
    execute_process(COMMAND "${STRIP}" --strip-unneeded "${binary}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${STRIP} failed on ${binary}")
    endif()
endforeach()

file(COPY "${QTBASE_RU}" DESTINATION "${stage}/translations")
file(COPY_FILE "${LICENSE}" "${stage}/LICENSE.txt")
file(COPY "${QT_LICENSES}/" DESTINATION "${stage}/licenses/Qt")

# The installer's lists of files, by their path in the final folder. Folders are removed deepest
# first, and only when empty.
file(GLOB_RECURSE files RELATIVE "${stage}" "${stage}/*")
list(SORT files)
set(install_lines "!macro BRAMBULYA_INSTALL_FILES\n")
set(uninstall_lines "!macro BRAMBULYA_UNINSTALL_FILES\n")
set(folders "")
set(current_folder "-")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(NOT folder STREQUAL current_folder)
        if(folder STREQUAL "")
            string(APPEND install_lines "    SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install_lines "    SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
        endif()
        set(current_folder "${folder}")
    endif()
    string(APPEND install_lines "    File \"${RELEASE_DIR}/${file}\"\n")
    string(APPEND uninstall_lines "    Delete \"$INSTDIR\\${windows_file}\"\n")
    while(NOT folder STREQUAL "")
        list(APPEND folders "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
string(APPEND install_lines "    SetOutPath \"$INSTDIR\"\n!macroend\n")
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND uninstall_lines "    RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
string(APPEND uninstall_lines "!macroend\n")
file(WRITE "${FILE_LIST}.part" "; Made by cmake/windows-pack.cmake\n${install_lines}${uninstall_lines}")

file(REMOVE_RECURSE "${RELEASE_DIR}")
file(RENAME "${stage}" "${RELEASE_DIR}")
file(RENAME "${FILE_LIST}.part" "${FILE_LIST}")

# The zip holds the folder itself, so that it unpacks into brambulya-<version>/: the folder and
# every file and folder in it, each 0644 or 0755 and of the build's time, which the installer
# records too (cmake/archive.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/archive.cmake")
get_filename_component(release_parent "${RELEASE_DIR}" DIRECTORY)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${release_parent}" "${RELEASE_DIR}/*")
file(REMOVE "${ZIP_FILE}.part")
brambulya_zip(ZIP "${ZIP}" OUTPUT "${ZIP_FILE}.part" DIRECTORY "${release_parent}" ENTRIES "${release_name}" ${entries})
file(RENAME "${ZIP_FILE}.part" "${ZIP_FILE}")
list(JOIN shipped ", " shipped_text)
message(STATUS "Packed ${ZIP_FILE} (${shipped_text})")
