# The page's tools (a task flown leg by leg, a flight log debriefed), a
# second module in site/: volirex-tools.js and volirex-tools.wasm, loaded only
# when the pilot opens their pane, so that the first visit carries none of
# it. Plain calls that return text and SVG: no Asyncify, no file system of
# its own.

# The tasks fly on GeographicLib's geodesics, compiled here from the
# original tarball of Debian's source package (bookworm's version, as the
# native build's libgeographiclib-dev), fetched from the Debian archive
# scripts/web finds in apt's sources, or taken from VOLIREX_GEOGRAPHICLIB_TARBALL;
# used only when its SHA-256 is the one pinned here, unpacked anew from it.
set(geographiclib_version 2.1.2)
set(geographiclib_sha256 b062b472dae3d371b3005f4ea2fc59af687b8ea76eb23df732ec11c500fba959)
set(VOLIREX_DEBIAN_ARCHIVE "" CACHE STRING "the Debian archive the GeographicLib tarball comes from")
set(VOLIREX_GEOGRAPHICLIB_TARBALL "" CACHE FILEPATH "GeographicLib's source tarball, instead of fetching it")
set(geographiclib_sources ${CMAKE_BINARY_DIR}/sources)
set(geographiclib_tarball ${geographiclib_sources}/geographiclib_${geographiclib_version}.orig.tar.gz)
set(VOLIREX_GEOGRAPHICLIB_SOURCE ${geographiclib_sources}/GeographicLib-${geographiclib_version})
if(NOT EXISTS ${VOLIREX_GEOGRAPHICLIB_SOURCE}/.checked)
  file(MAKE_DIRECTORY ${geographiclib_sources})
  if(VOLIREX_GEOGRAPHICLIB_TARBALL)
    file(COPY_FILE ${VOLIREX_GEOGRAPHICLIB_TARBALL} ${geographiclib_tarball})
  elseif(NOT EXISTS ${geographiclib_tarball})
    if(NOT VOLIREX_DEBIAN_ARCHIVE)
      message(FATAL_ERROR "GeographicLib's sources: no Debian archive (VOLIREX_DEBIAN_ARCHIVE) and no "
                          "VOLIREX_GEOGRAPHICLIB_TARBALL")
    endif()
    file(DOWNLOAD ${VOLIREX_DEBIAN_ARCHIVE}/pool/main/g/geographiclib/geographiclib_${geographiclib_version}.orig.tar.gz
         ${geographiclib_tarball}.part STATUS fetched)
    list(GET fetched 0 fetched_code)
    if(NOT fetched_code EQUAL 0)
      file(REMOVE ${geographiclib_tarball}.part)
      message(FATAL_ERROR "GeographicLib's sources: ${fetched}")
    endif()
    file(RENAME ${geographiclib_tarball}.part ${geographiclib_tarball})
  endif()
  file(SHA256 ${geographiclib_tarball} got)
  if(NOT got STREQUAL geographiclib_sha256)
    file(REMOVE ${geographiclib_tarball})
    message(FATAL_ERROR "GeographicLib's sources: the tarball's SHA-256 is ${got}, not the ${geographiclib_sha256} "
                        "pinned here; removed")
  endif()
  file(REMOVE_RECURSE ${VOLIREX_GEOGRAPHICLIB_SOURCE})
  file(ARCHIVE_EXTRACT INPUT ${geographiclib_tarball} DESTINATION ${geographiclib_sources})
  file(TOUCH ${VOLIREX_GEOGRAPHICLIB_SOURCE}/.checked)
endif()
# The configuration its own build would write: double precision, a static
# library, no long double (used only by its own tests).
set(geodesic_include ${CMAKE_BINARY_DIR}/generated-tools/include)
file(CONFIGURE OUTPUT ${geodesic_include}/GeographicLib/Config.h CONTENT
[[#define GEOGRAPHICLIB_VERSION_STRING "2.1.2"
#define GEOGRAPHICLIB_VERSION_MAJOR 2
#define GEOGRAPHICLIB_VERSION_MINOR 1
#define GEOGRAPHICLIB_VERSION_PATCH 2
#define GEOGRAPHICLIB_DATA "/usr/share/GeographicLib"
#define GEOGRAPHICLIB_HAVE_LONG_DOUBLE 0
#define GEOGRAPHICLIB_WORDS_BIGENDIAN 0
#define GEOGRAPHICLIB_PRECISION 2
#define GEOGRAPHICLIB_SHARED_LIB 0
]])
add_library(volirex-geodesic STATIC
  ${VOLIREX_GEOGRAPHICLIB_SOURCE}/src/Geodesic.cpp
  ${VOLIREX_GEOGRAPHICLIB_SOURCE}/src/GeodesicLine.cpp
  ${VOLIREX_GEOGRAPHICLIB_SOURCE}/src/Math.cpp)
target_include_directories(volirex-geodesic SYSTEM PUBLIC ${geodesic_include} ${VOLIREX_GEOGRAPHICLIB_SOURCE}/include)

# The task readers and the debrief's table read and write JSON with the
# header-only library the native build has from Debian (nlohmann-json3-dev):
# its folder alone, not the host's whole include folder.
find_path(VOLIREX_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VOLIREX_NLOHMANN_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian's nlohmann-json3-dev)")
endif()
file(MAKE_DIRECTORY ${geodesic_include})
file(CREATE_LINK ${VOLIREX_NLOHMANN_INCLUDE}/nlohmann ${geodesic_include}/nlohmann SYMBOLIC)

file(GLOB tools_task_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/task/*.cpp)
add_library(volirex-tools-lib STATIC ${tools_task_sources} ${CMAKE_SOURCE_DIR}/debrief/debrief_json.cpp)
target_link_libraries(volirex-tools-lib PUBLIC volirex volirex-geodesic)

add_executable(volirex-tools web/tools.cpp)
target_link_libraries(volirex-tools PRIVATE volirex-tools-lib)
set_target_properties(volirex-tools PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VOLIREX_SITE})
target_link_options(volirex-tools PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web
  -sMODULARIZE
  -sEXPORT_NAME=volirexTools
  "-sEXPORTED_FUNCTIONS=['_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8']")

# Compressed as the page's own files are; not in the offline copy's install
# (the worker keeps them when the pane first asks for them).
find_program(VOLIREX_GZIP gzip REQUIRED)
find_program(VOLIREX_BROTLI brotli REQUIRED)
set(VOLIREX_TOOLS_FILES volirex-tools.js volirex-tools.wasm)
set(tools_compressed "")
foreach(f ${VOLIREX_TOOLS_FILES})
  add_custom_command(OUTPUT ${VOLIREX_SITE}/${f}.gz ${VOLIREX_SITE}/${f}.br
    COMMAND ${VOLIREX_GZIP} -9 -n -k -f ${VOLIREX_SITE}/${f}
    COMMAND ${VOLIREX_BROTLI} -q 11 -k -f ${VOLIREX_SITE}/${f}
    DEPENDS volirex-tools)
  list(APPEND tools_compressed ${VOLIREX_SITE}/${f}.gz ${VOLIREX_SITE}/${f}.br)
endforeach()
add_custom_target(web-tools ALL DEPENDS ${tools_compressed})
