# One process for the whole folder: the package is made once (from this build
# folder, nothing rebuilt) and every test reads the same unpacked copy. It is
# the longest test: started first (its cost), it does not end the run alone.
add_test(NAME packaging COMMAND test_packaging)
set_tests_properties(packaging PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" TIMEOUT 300 COST 1000)
