# SPDX-License-Identifier: MIT
# Included by the packing scripts (cmake -P): zips that are the same bytes from every build of a
# commit. The build runs its steps with SOURCE_DATE_EPOCH, the commit's time
# (cmake/reproducible.cmake).
#
# brambulya_zip(ZIP <zip program> OUTPUT <file> DIRECTORY <dir> ENTRIES <path>...)
#   Zips the entries (paths relative to DIRECTORY, folders named as well when the zip is to hold
#   them) in byte order, not in the order the file system lists them; without the extra fields
#   of Unix owners and times; with the times in UTC, as a zip keeps local time. Before that every
#   entry is made 0644 (a folder 0755), whatever the umask, and given the time SOURCE_DATE_EPOCH.

function(brambulya_zip)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "ZIP;OUTPUT;DIRECTORY" "ENTRIES")
    set(entries ${arg_ENTRIES})
    list(SORT entries COMPARE STRING)
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    foreach(entry IN LISTS entries)
        set(path "${arg_DIRECTORY}/${entry}")
        if(IS_DIRECTORY "${path}")
            file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                             WORLD_READ WORLD_EXECUTE)
        else()
            file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        endif()
    endforeach()
    list(JOIN entries "\n" entry_lines)
    file(WRITE "${arg_OUTPUT}.list" "${entry_lines}\n")
    if(epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND touch -h -d "@${epoch}" --no-dereference -- ${entries}
                        WORKING_DIRECTORY "${arg_DIRECTORY}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "cannot set the time of the files in ${arg_DIRECTORY}")
        endif()
    endif()
    file(REMOVE "${arg_OUTPUT}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "${arg_ZIP}" -q -X -9 -@ "${arg_OUTPUT}"
                    INPUT_FILE "${arg_OUTPUT}.list" WORKING_DIRECTORY "${arg_DIRECTORY}" RESULT_VARIABLE status)
    file(REMOVE "${arg_OUTPUT}.list")
    if(NOT status EQUAL 0)
        file(REMOVE "${arg_OUTPUT}")
        message(FATAL_ERROR "zip failed on ${arg_OUTPUT}")
    endif()
endfunction()
