# SPDX-License-Identifier: MIT
# Included by the toolchains of the cross builds (cmake/windows-qt.cmake, cmake/web-qt.cmake) once
# they know their Qt's prefix. A build tree configured on another Qt before (one built by an older
# recipe, in a folder of its own) keeps that Qt's package folders in its cache, and CMake would go
# on finding the old Qt there, silently: every cached path into the old Qt is forgotten, so that
# the packages are found again in this one.
function(brambulya_forget_other_qt prefix)
    if(NOT DEFINED CACHE{Qt6_DIR})
        return()
    endif()
    string(REGEX REPLACE "/lib/cmake/Qt6/?$" "" used "$CACHE{Qt6_DIR}")
    if(used STREQUAL prefix OR used STREQUAL "$CACHE{Qt6_DIR}")
        return()
    endif()
    message(STATUS "The build tree was configured on the Qt in ${used}; now on ${prefix}")
    get_property(cached DIRECTORY PROPERTY CACHE_VARIABLES)
    string(LENGTH "${used}/" length)
    foreach(name IN LISTS cached)
        get_property(value CACHE "${name}" PROPERTY VALUE)
        string(SUBSTRING "${value}/" 0 ${length} start)
        if(start STREQUAL "${used}/")
            unset("${name}" CACHE)
        endif()
    endforeach()
endfunction()
