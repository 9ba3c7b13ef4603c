# SPDX-License-Identifier: MIT
# Writes the service worker (SITE/sw.js from WORKER) and the page's script (SITE/page.js from
# SCRIPT), both with the cache's name: PREFIX and the start of a SHA-256 over the HASHED files,
# among them the page's script as it stands before the name is written in. The worker gets the list
# of files to keep, FILES; the page's script the SHA-256 of the page's markup, PAGE, so that it can
# tell the markup it read for the exact file.
#   cmake -DWORKER=sw.js.in -DSCRIPT=page.js.in -DPAGE=index.html -DSITE=site -DPREFIX=brambulya-4.3.0
#         -DHASHED=a;b;... -DFILES=./;page.js;... -P serviceworker.cmake
set(digests "")
foreach(file IN LISTS HASHED)
    file(SHA256 "${file}" digest)
    string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 digest)
set(BRAMBULYA_CACHE_NAME "${PREFIX}-${digest}")
file(SHA256 "${PAGE}" BRAMBULYA_PAGE_SHA256)

set(quoted "")
foreach(file IN LISTS FILES)
    if(quoted)
        string(APPEND quoted ", ")
    endif()
    string(APPEND quoted "\"${file}\"")
endforeach()
set(BRAMBULYA_CACHE_FILES "${quoted}")
configure_file("${WORKER}" "${SITE}/sw.js" @ONLY)
configure_file("${SCRIPT}" "${SITE}/page.js" @ONLY)
