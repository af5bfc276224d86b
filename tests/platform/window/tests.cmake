# A build without the module has nothing here to test.
if(NOT TARGET volirex-window)
  return()
endif()
# The window's tests drive a real SDL window on a virtual X server: each runs
# under xvfb-run, one at a time (xvfb-run -a picks its display number racily).
find_package(X11 REQUIRED)
target_link_libraries(${test_target} PRIVATE X11::X11)
set_target_properties(${test_target} PROPERTIES
  CROSSCOMPILING_EMULATOR "/bin/sh;${CMAKE_CURRENT_LIST_DIR}/under_xvfb.sh")
gtest_discover_tests(${test_target}
  PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" RESOURCE_LOCK xvfb TIMEOUT 120
  DISCOVERY_TIMEOUT 60)
