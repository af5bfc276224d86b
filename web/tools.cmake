# The page's tools (a task flown leg by leg, a flight log debriefed), a
# second module in site/: volirex-tools.js and volirex-tools.wasm, loaded only
# when the pilot opens their pane, so that the first visit carries none of
# it. Plain calls that return text and SVG: no Asyncify, no file system of
# its own.

# The tasks fly on GeographicLib's geodesics, compiled here from the sources
# of Debian's package (scripts/web fetches its tarball, checks its SHA-256 and
# unpacks it in the build tree).
set(VOLIREX_GEOGRAPHICLIB_SOURCE "" CACHE PATH "GeographicLib's unpacked sources (scripts/web fetches them)")
if(NOT EXISTS "${VOLIREX_GEOGRAPHICLIB_SOURCE}/src/Geodesic.cpp")
  message(FATAL_ERROR "VOLIREX_GEOGRAPHICLIB_SOURCE must name GeographicLib's unpacked sources (scripts/web --build fetches them)")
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
