# The Wine side of the Windows tests: one prefix for the run, made before any test and its server ended after
# the last; and the end-to-end tests of the .exe programs, a native program of the Linux build that drives it under Wine.
set(KIT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(KIT_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/wine-run)
add_test(NAME wine_prefix_ready COMMAND ${KIT_WINE_RUN} --prefix ${KIT_WINE_PREFIX} --ready)
set_tests_properties(wine_prefix_ready PROPERTIES FIXTURES_SETUP wine_prefix LABELS windows)
add_test(NAME wine_prefix_stop COMMAND ${KIT_WINE_RUN} --prefix ${KIT_WINE_PREFIX} --stop)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS windows)

set(KIT_WINE_E2E_TEST ${PROJECT_SOURCE_DIR}/build/ci/tests/e2e/wine/kit_wine_e2e_test
    CACHE FILEPATH "The native end-to-end test of the Windows programs (built by the Linux ci preset)")
add_test(NAME wine_e2e
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${KIT_WINE_E2E_TEST} -P ${CMAKE_CURRENT_LIST_DIR}/run_if_built.cmake)
set_tests_properties(wine_e2e PROPERTIES
  FIXTURES_REQUIRED wine_prefix
  LABELS windows
  SKIP_REGULAR_EXPRESSION "not built: skipped"
  TIMEOUT 600
  ENVIRONMENT "KIT_WINE_RUN=${KIT_WINE_RUN};KIT_WINE_PREFIX=${KIT_WINE_PREFIX};KIT_WINDOWS_TESTER=$<TARGET_FILE:tester>;KIT_WINDOWS_TSTCHECK=$<TARGET_FILE:tstcheck>;KIT_WINDOWS_GRADER=$<TARGET_FILE:grader>;KIT_WINDOWS_TSTREPORT=$<TARGET_FILE:tstreport>;KIT_WINDOWS_TSTPRINT=$<TARGET_FILE:tstprint>;KIT_WINDOWS_UNIT_TESTS=$<TARGET_FILE:windows_tests>;KIT_EXAMPLES_DIR=${PROJECT_SOURCE_DIR}/examples")

# The zip itself, unpacked as a teacher would.
add_test(NAME windows_zip_contents
         COMMAND ${CMAKE_COMMAND} -DZIP=${KIT_WINDOWS_ZIP} -DVERSION=${PROJECT_VERSION}
                 -DWORK=${CMAKE_BINARY_DIR}/zip-check -P ${CMAKE_CURRENT_LIST_DIR}/zip_contents.cmake)
