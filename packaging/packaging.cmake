# Installation and the Debian package. `cmake --install build` puts the
# programs, their man pages, the desktop entry and the icon under the prefix
# (/usr/local unless told otherwise; DESTDIR honoured); `cpack -G DEB` in the
# build folder makes a package for /usr whose dependencies are read from the
# libraries the programs load.

include(GNUInstallDirs)

set(VOLIREX_PROGRAMS voli40 voli41 voli42)
foreach(tool volirex-calc volirex-wing volirex-flight)
  if(TARGET ${tool})
    list(APPEND VOLIREX_PROGRAMS ${tool})
  endif()
endforeach()
install(TARGETS ${VOLIREX_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The modules opened at run time (the displays, the ring's page writer) live
# beside one another, out of the linker's path: lib/volirex relative to the
# prefix, as the programs expect.
foreach(module volirex-window volirex-terminal volirex-cairo)
  if(TARGET ${module})
    install(TARGETS ${module} LIBRARY DESTINATION lib/volirex)
  endif()
endforeach()

file(GLOB VOLIREX_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/*.1)
# voli41 and voli42 are described on the page of the system, voli40(1).
foreach(page voli41.1 voli42.1)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
  file(CREATE_LINK voli40.1 ${CMAKE_BINARY_DIR}/man/${page} SYMBOLIC)
  list(APPEND VOLIREX_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page})
endforeach()
install(FILES ${VOLIREX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/volirex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The data files' type; Debian's shared-mime-info takes it in by itself.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/volirex-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME volirex.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/volirex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The polar library: its entries and their data files, where the programs
# look for it (share/volirex/library beside bin/) and drive L: shows it.
install(FILES ${VOLIREX_LIBRARY_ENTRIES} ${VOLIREX_LIBRARY_FILES} DESTINATION share/volirex/library)

set(VOLIREX_MAINTAINER "VOLIREX maintainers <volirex@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME volirex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VOLIREX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flight-strategy calculator for hang-glider pilots")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "From the polar of a wing, the pilot's load and ballast and the conditions
of the day, VOLIREX computes the best glide and the minimum sink, the cruise
speed of a climb-and-glide cycle, the MacCready ring, the time to a goal and
the greatest cross-country distance. Screens in French or English, in
imperial or metric units, keyboard only, in a window, in a terminal or
headless; volirex-calc gives the same computations as JSON.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are the runtime packages owning the libraries the programs
# (and any display module) load, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library names: the true-size ring print sets its text in DejaVu.
if(CAIRO_FOUND)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
# The programs are described in man pages: a minimal Debian has no man.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "man-db")
include(CPack)
