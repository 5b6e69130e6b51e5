# The test run: question screen, answer input, scoring, results.
add_library(kit_engine STATIC
  run_test.cpp
)
target_link_libraries(kit_engine PUBLIC kit_engine_files kit_dialogs)
