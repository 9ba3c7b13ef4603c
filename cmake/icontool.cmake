# SPDX-License-Identifier: MIT
# The icon tool (tools/icontool.cpp), which scales the one icon source at build time for the
# desktop, the Windows program file and the web page.
#
# Sets icontool_command (the command line that runs it) and icontool_depends (what a custom
# command that runs it depends on).
include_guard(GLOBAL)

# A build-time tool, never installed. It uses QImage only, so it needs no display. A cross build
# runs it on the build machine, so there it is built apart, with the build machine's compiler and Qt.
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(icontool_dir "${CMAKE_BINARY_DIR}/hosttools")
    ExternalProject_Add(brambulya_icontool
        SOURCE_DIR "${PROJECT_SOURCE_DIR}/cmake/hosttools"
        BINARY_DIR "${icontool_dir}"
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
        BUILD_BYPRODUCTS "${icontool_dir}/brambulya_icontool"
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON)
    set(icontool_command "${icontool_dir}/brambulya_icontool")
    set(icontool_depends brambulya_icontool "${icontool_dir}/brambulya_icontool")
else()
    add_executable(brambulya_icontool "${PROJECT_SOURCE_DIR}/tools/icontool.cpp")
    target_link_libraries(brambulya_icontool PRIVATE Qt6::Gui)
    set(icontool_command brambulya_icontool)
    set(icontool_depends brambulya_icontool)
    # On Windows the tool finds Qt's DLLs beside Qt's own programs.
    if(WIN32)
        set(icontool_command
            "${CMAKE_COMMAND}" -E env --modify "PATH=path_list_prepend:$<TARGET_FILE_DIR:Qt6::Gui>"
            $<TARGET_FILE:brambulya_icontool>)
    endif()
endif()
