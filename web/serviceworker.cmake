# SPDX-License-Identifier: MIT
# Writes the service worker from its template: the cache name is PREFIX and the start of a SHA-256
# over the HASHED files, the list of files to keep is FILES.
#   cmake -DTEMPLATE=sw.js.in -DOUTPUT=site/sw.js -DPREFIX=brambulya-4.3.0
#         -DHASHED=a;b;... -DFILES=./;index.html;... -P serviceworker.cmake
set(digests "")
foreach(file IN LISTS HASHED)
    file(SHA256 "${file}" digest)
    string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 digest)
set(BRAMBULYA_CACHE_NAME "${PREFIX}-${digest}")

set(quoted "")
foreach(file IN LISTS FILES)
    if(quoted)
        string(APPEND quoted ", ")
    endif()
    string(APPEND quoted "\"${file}\"")
endforeach()
set(BRAMBULYA_CACHE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
