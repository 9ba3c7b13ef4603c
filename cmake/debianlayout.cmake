# SPDX-License-Identifier: MIT
# Run by CPack once the files are installed into its staging directory, before the Debian package
# is made of them: a package of the games section keeps its program in /usr/games, which a
# `cmake --install` into a prefix of one's own does not need (its bin/ is what is on PATH).
set(staging "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(EXISTS "${staging}/bin/brambulya")
    file(MAKE_DIRECTORY "${staging}/games")
    file(RENAME "${staging}/bin/brambulya" "${staging}/games/brambulya")
    file(GLOB left "${staging}/bin/*")
    if(NOT left)
        file(REMOVE_RECURSE "${staging}/bin")
    endif()
endif()
