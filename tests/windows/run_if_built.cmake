# Runs PROGRAM when it has been built; otherwise says it is skipped (the test counts as skipped, not failed).
if(NOT EXISTS "${PROGRAM}")
  message("${PROGRAM} is not built: skipped (build the ci preset first)")
  return()
endif()
execute_process(COMMAND "${PROGRAM}" --gtest_brief=1 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
