# A build without the module has nothing here to test.
if(NOT TARGET volirex-terminal)
  return()
endif()
# Each test starts a tmux server of its own (a private socket) and drives
# terminal_fixture inside it; without tmux they fail and say so.
gtest_discover_tests(${test_target} PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 120 DISCOVERY_TIMEOUT 60)
