# cmake -DSITE=dir -DTEMPLATE=sw.js -DFILES=a,b,c [-DLATER=d,e] -P offline_copy.cmake
# Writes SITE/sw.js with the site's files, the SHA-256 of each (the worker
# takes a file only as the build made it) and a digest of them all: any
# change to the site makes a new version of the offline copy.
string(REPLACE "," ";" FILES "${FILES}")
set(all "")
set(listed "")
foreach(f ${FILES})
  file(SHA256 "${SITE}/${f}" digest)
  string(APPEND all "${f} ${digest}\n")
  string(APPEND listed "['${f}', '${digest}'], ")
  if(f STREQUAL "index.html")
    set(index_digest "${digest}")
  endif()
endforeach()
# The files kept only once the page first asks for them (the tools' module),
# each with its SHA-256 too.
string(REPLACE "," ";" LATER "${LATER}")
set(later "")
foreach(f ${LATER})
  file(SHA256 "${SITE}/${f}" digest)
  string(APPEND all "${f} ${digest}\n")
  string(APPEND later "['${f}', '${digest}'], ")
endforeach()
string(REGEX REPLACE ", $" "" VOLIREX_SITE_LATER "${later}")
string(SHA256 VOLIREX_SITE_VERSION "${all}")
string(SUBSTRING "${VOLIREX_SITE_VERSION}" 0 16 VOLIREX_SITE_VERSION)
string(REGEX REPLACE ", $" "" VOLIREX_SITE_FILES "['./', '${index_digest}'], ${listed}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
