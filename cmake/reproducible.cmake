# SPDX-License-Identifier: MIT
# Two builds of the same commit make the same bytes, wherever the clone is and whenever it is
# built: what the build records of time is the time of the last commit, and neither the clone's
# path nor the build tree's gets into the program.
#
# Sets BRAMBULYA_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH when the caller sets it, else the time of
# the last commit, else (a tree without git, such as an unpacked source archive) the date of the
# newest entry of the changelog. Every custom build step (Qt's rcc, the packing steps) and CPack
# get it as SOURCE_DATE_EPOCH.

if("$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(BRAMBULYA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(BRAMBULYA_SOURCE_DATE_FROM "SOURCE_DATE_EPOCH")
else()
    find_program(BRAMBULYA_GIT git)
    set(commit_time "")
    if(BRAMBULYA_GIT)
        execute_process(COMMAND "${BRAMBULYA_GIT}" -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                        OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            set(commit_time "")
        endif()
    endif()
    if(commit_time MATCHES "^[0-9]+$")
        set(BRAMBULYA_SOURCE_DATE_EPOCH "${commit_time}")
        set(BRAMBULYA_SOURCE_DATE_FROM "the last commit")
        # A new commit, a checkout or a reset moves HEAD or its log: configure again, so that the
        # time follows.
        foreach(git_file IN ITEMS HEAD logs/HEAD)
            execute_process(COMMAND "${BRAMBULYA_GIT}" -C "${PROJECT_SOURCE_DIR}" rev-parse --path-format=absolute
                                    --git-path "${git_file}"
                            OUTPUT_VARIABLE git_path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(git_path AND EXISTS "${git_path}")
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_path}")
            endif()
        endforeach()
    else()
        # The changelog's first trailer line: " -- Name <address>  Wed, 24 Apr 2002 12:00:00 +0000".
        set(changelog "${PROJECT_SOURCE_DIR}/resources/changelog.in")
        file(STRINGS "${changelog}" trailers REGEX "^ -- .*>  ")
        list(GET trailers 0 trailer)
        string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${trailer}")
        execute_process(COMMAND date -u -d "${changelog_date}" +%s
                        OUTPUT_VARIABLE BRAMBULYA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR NOT BRAMBULYA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
            message(FATAL_ERROR "Cannot read the date \"${changelog_date}\" of ${changelog}")
        endif()
        set(BRAMBULYA_SOURCE_DATE_FROM "the changelog")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
    endif()
endif()
message(STATUS "Build time stamp: ${BRAMBULYA_SOURCE_DATE_EPOCH} (from ${BRAMBULYA_SOURCE_DATE_FROM})")

# Every step of the build runs with it: Qt's rcc records it as the time of each embedded file
# instead of the file's own (a fresh clone's files are as new as the clone), the mingw linker as
# the time stamp of a Windows program or DLL instead of the time of the link, the compilers as
# __DATE__ and __TIME__, and the packing steps as the time of the files they pack. Being on the
# command line, a changed time runs the steps again.
foreach(rule IN ITEMS COMPILE LINK CUSTOM)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_${rule}
                 "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${BRAMBULYA_SOURCE_DATE_EPOCH}")
endforeach()

# The compilers write the source and build folders as "." and "build" into file names (__FILE__)
# and debug information; the debug information feeds the program's GNU build id, which stays in
# a stripped program. The build tree's own mapping comes last, so that it wins inside the clone.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
