# The web build (emcmake cmake): the three programs as one page in site/,
# index.html, volirex.js and volirex.wasm, with its manifest, icons and
# service worker for use offline. No SDL, no ncurses, no libpng: the
# page draws, reads the keys and encodes the pictures itself.

# The glyphs come from a native build's generator (it needs zlib, which the
# web build does not have).
set(VOLIREX_GLYPHS_INC "" CACHE FILEPATH "glyphs.inc made by the native build")
if(NOT EXISTS "${VOLIREX_GLYPHS_INC}")
  message(FATAL_ERROR "VOLIREX_GLYPHS_INC must name the glyphs.inc of a native build")
endif()
set(GLYPHS_INC ${CMAKE_BINARY_DIR}/generated/glyphs.inc)
# So does the polar library with its data files: the folder beside the
# native build's programs.
get_filename_component(native_build ${VOLIREX_GLYPHS_INC} DIRECTORY)
get_filename_component(native_build ${native_build} DIRECTORY)
set(VOLIREX_LIBRARY_DIR ${native_build}/library CACHE PATH "the polar library of a native build")
if(NOT EXISTS "${VOLIREX_LIBRARY_DIR}/CLASS3.VLX")
  message(FATAL_ERROR "VOLIREX_LIBRARY_DIR must name the library folder of a native build")
endif()
configure_file(${VOLIREX_GLYPHS_INC} ${GLYPHS_INC} COPYONLY)
# The catalogue of the screens' texts, made by the same native build.
get_filename_component(native_generated ${VOLIREX_GLYPHS_INC} DIRECTORY)
set(CATALOGUE_INC ${CMAKE_BINARY_DIR}/generated/catalogue.inc)
configure_file(${native_generated}/catalogue.inc ${CATALOGUE_INC} COPYONLY)

# The sources of the native build without the other displays and the PNG
# writer; the web backend brings the platform's choice and a print-screen
# service of its own.
foreach(left_out window_backend terminal_backend headless_backend backend modules png print_screen)
  list(REMOVE_ITEM VOLIREX_SOURCES ${CMAKE_SOURCE_DIR}/platform/${left_out}.cpp)
endforeach()
# No cairo either: on the ring drawing print-screen gives the picture and
# the ring at true size as plain SVG.
list(REMOVE_ITEM VOLIREX_SOURCES ${CMAKE_SOURCE_DIR}/print/page_cairo.cpp)
# The debrief's JSON and table are the tools' module's (web/tools.cmake).
list(REMOVE_ITEM VOLIREX_SOURCES ${CMAKE_SOURCE_DIR}/debrief/debrief_json.cpp)
list(APPEND VOLIREX_SOURCES ${CMAKE_SOURCE_DIR}/platform/web_backend.cpp)

add_compile_options(-fexceptions)
add_library(volirex STATIC ${VOLIREX_SOURCES} ${GLYPHS_INC} ${CATALOGUE_INC})
target_include_directories(volirex PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(volirex PUBLIC VOLIREX_VERSION="${PROJECT_VERSION}")
target_compile_definitions(volirex PRIVATE VOLIREX_RING_PLAIN_SVG)

# The page starts at voli40, as a run does; the hand-overs stay in the page.
add_executable(volirex-web programs/voli40/main.cpp web/igc_import.cpp)
target_link_libraries(volirex-web PRIVATE volirex)
# The site is a folder of its own: the page and nothing else of the build.
set(VOLIREX_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(volirex-web PROPERTIES OUTPUT_NAME volirex SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${VOLIREX_SITE})
set(WEB_PROGRAM_FLAGS
  -fexceptions
  -sALLOW_MEMORY_GROWTH
  -sFORCE_FILESYSTEM
  -sENVIRONMENT=web
  -lidbfs.js
  # The polar library inside the page, where drive L: finds it.
  --embed-file ${VOLIREX_LIBRARY_DIR}@/library
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/page.js)
# The key wait sleeps on the browser's events by unwinding the stack to it
# (Asyncify). Made for every function, that is most of the program's weight:
# the same program linked plainly with its names shows which functions can
# never be on the stack at a key wait (web/key_wait_free.py), and only the
# others are made able to unwind. The list's name has no dot: the link reads
# a dot of it as a space.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_executable(volirex-web-paths programs/voli40/main.cpp web/igc_import.cpp)
target_link_libraries(volirex-web-paths PRIVATE volirex)
set_target_properties(volirex-web-paths PROPERTIES SUFFIX ".js" EXCLUDE_FROM_ALL ON)
target_link_options(volirex-web-paths PRIVATE ${WEB_PROGRAM_FLAGS} -O0 --profiling-funcs)
find_program(VOLIREX_WASM_DIS wasm-dis REQUIRED)
find_program(VOLIREX_WASM_OPT wasm-opt REQUIRED)
set(KEY_WAIT_FREE ${CMAKE_BINARY_DIR}/key-wait-free)
add_custom_command(OUTPUT ${KEY_WAIT_FREE}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/key_wait_free.py --wasm-dis ${VOLIREX_WASM_DIS}
          --wasm-opt ${VOLIREX_WASM_OPT} $<TARGET_FILE_DIR:volirex-web-paths>/volirex-web-paths.wasm ${KEY_WAIT_FREE}
  DEPENDS volirex-web-paths ${CMAKE_SOURCE_DIR}/web/key_wait_free.py)
add_custom_target(web-key-wait-free DEPENDS ${KEY_WAIT_FREE})
add_dependencies(volirex-web web-key-wait-free)
target_link_options(volirex-web PRIVATE ${WEB_PROGRAM_FLAGS}
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['volirex_web_wait_key']"
  "-sASYNCIFY_REMOVE=['@key-wait-free']"
  -sASYNCIFY_STACK_SIZE=65536)
file(GLOB VOLIREX_LIBRARY_FILES CONFIGURE_DEPENDS ${VOLIREX_LIBRARY_DIR}/*)
set_property(TARGET volirex-web APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/library.js ${CMAKE_SOURCE_DIR}/web/page.js ${VOLIREX_LIBRARY_FILES} ${KEY_WAIT_FREE})
# The page's static files, its icons (drawn by web/icon.py) and, last, the
# service worker that keeps all of them for offline use.
set(site_copied manifest.webmanifest tools.js)
# The tools' module beside the page's, loaded when their pane opens.
include(${CMAKE_SOURCE_DIR}/web/tools.cmake)
# The page learns the program's size from the build: served compressed, the
# response's length is not the size of what arrives.
add_custom_command(OUTPUT ${VOLIREX_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -DSITE=${VOLIREX_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/index.html
          -P ${CMAKE_SOURCE_DIR}/web/page_size.cmake
  DEPENDS volirex-web ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page_size.cmake)
set(site_outputs ${VOLIREX_SITE}/index.html)
foreach(f ${site_copied})
  add_custom_command(OUTPUT ${VOLIREX_SITE}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${VOLIREX_SITE}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f})
  list(APPEND site_outputs ${VOLIREX_SITE}/${f})
endforeach()
# The page's own words, made by the native build from po/ and web/words.js.
add_custom_command(OUTPUT ${VOLIREX_SITE}/texts.js
  COMMAND ${CMAKE_COMMAND} -E copy ${native_generated}/page_texts.js ${VOLIREX_SITE}/texts.js
  DEPENDS ${native_generated}/page_texts.js)
list(APPEND site_outputs ${VOLIREX_SITE}/texts.js)
foreach(size 192 512)
  add_custom_command(OUTPUT ${VOLIREX_SITE}/icon-${size}.png
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/icon.py ${size} ${VOLIREX_SITE}/icon-${size}.png
    DEPENDS ${CMAKE_SOURCE_DIR}/web/icon.py)
  list(APPEND site_outputs ${VOLIREX_SITE}/icon-${size}.png)
endforeach()
set(site_files index.html,texts.js,volirex.js,volirex.wasm,manifest.webmanifest,icon-192.png,icon-512.png,tools.js)
add_custom_command(OUTPUT ${VOLIREX_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${VOLIREX_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
          "-DFILES=${site_files}" "-DLATER=volirex-tools.js,volirex-tools.wasm" -P ${CMAKE_SOURCE_DIR}/web/offline_copy.cmake
  DEPENDS volirex-web volirex-tools ${site_outputs} ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/offline_copy.cmake)
# Each file also compressed as a static host serves it (gzip, and brotli
# where the browser asks for it), so that a slow link carries a third of
# the bytes; the page's own server and the tests choose by Accept-Encoding.
find_program(VOLIREX_GZIP gzip REQUIRED)
find_program(VOLIREX_BROTLI brotli REQUIRED)
string(REPLACE "," ";" compressed_files "${site_files},sw.js")
set(compressed_outputs "")
foreach(f ${compressed_files})
  add_custom_command(OUTPUT ${VOLIREX_SITE}/${f}.gz ${VOLIREX_SITE}/${f}.br
    COMMAND ${VOLIREX_GZIP} -9 -n -k -f ${VOLIREX_SITE}/${f}
    COMMAND ${VOLIREX_BROTLI} -q 11 -k -f ${VOLIREX_SITE}/${f}
    DEPENDS ${VOLIREX_SITE}/sw.js)
  list(APPEND compressed_outputs ${VOLIREX_SITE}/${f}.gz ${VOLIREX_SITE}/${f}.br)
endforeach()
add_custom_target(web-page ALL DEPENDS ${site_outputs} ${VOLIREX_SITE}/sw.js ${compressed_outputs})
