# SPDX-License-Identifier: MIT
# Checks which folder's headers each layer includes, and fails on the first include that goes
# against the direction windows/ -> platform/ -> services/, core/ -> services/:
#   cmake -DSOURCE_DIR=<top of the tree> -DQTCORE_DIR=<QtCore's header folder> -P checklayers.cmake
# core/ and services/ stay headless: a Qt header they include must be one of QtCore's.
cmake_minimum_required(VERSION 3.25)

# Layer, then the folders of program headers it may include (its own first).
set(allowed_services services)
set(allowed_core core services)
set(allowed_platform platform services generated)
set(allowed_windows windows platform services core generated)
set(headless services core)

set(faults "")
foreach(layer services core platform windows)
    file(GLOB sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(line MATCHES "\"([^\"]*)\"")
                set(header "${CMAKE_MATCH_1}")
                if(NOT header MATCHES "^([^/]+)/[^/]+$")
                    list(APPEND faults "${source}: \"${header}\" does not name its folder")
                    continue()
                endif()
                if(NOT CMAKE_MATCH_1 IN_LIST allowed_${layer})
                    list(APPEND faults "${source}: ${layer}/ may not include \"${header}\"")
                endif()
            elseif(layer IN_LIST headless AND line MATCHES "<(Qt[A-Za-z]*/)?(Q[^>]*)>")
                # <QString> and <QtCore/QString> are QtCore's; <QLabel>, <QtGui/QFont> are not.
                set(module "${CMAKE_MATCH_1}")
                if((module AND NOT module STREQUAL "QtCore/") OR NOT EXISTS "${QTCORE_DIR}/${CMAKE_MATCH_2}")
                    list(APPEND faults "${source}: ${layer}/ is headless and may not include <${module}${CMAKE_MATCH_2}>")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" message)
    message(FATAL_ERROR "${message}")
endif()
message(STATUS "layers: every include goes the allowed way")
