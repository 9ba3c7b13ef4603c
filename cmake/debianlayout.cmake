# SPDX-License-Identifier: MIT
# Run by CPack once the files are installed into its staging directory, before the Debian package
# is made of them: a package of the games section keeps its program in /usr/games, which a
# `cmake --install` into a prefix of one's own does not need (its bin/ is what is on PATH).
set(staging "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(EXISTS "${staging}/bin/brambulya")
    file(MAKE_DIRECTORY "${staging}/games")
    file(CHMOD "${staging}/games" DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(RENAME "${staging}/bin/brambulya" "${staging}/games/brambulya")
    file(GLOB left "${staging}/bin/*")
    if(NOT left)
        file(REMOVE_RECURSE "${staging}/bin")
    endif()
endif()
# CPack stamps the package's members, and the files in them, with SOURCE_DATE_EPOCH: the time of
# the build's commit unless the caller chose one.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$" AND CPACK_BRAMBULYA_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_BRAMBULYA_SOURCE_DATE_EPOCH}")
endif()
