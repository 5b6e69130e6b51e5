# Tests of the test run: word layout, the question screen, answer input, scoring, results.
add_library(kit_engine_test_run STATIC
  run_fixture.cpp
)
target_link_libraries(kit_engine_test_run PUBLIC kit_engine kit_engine_test_files kit_test_support)

kit_add_unit_test(engine_run_test
  SOURCES
    word_layout_test.cpp
    scoring_test.cpp
    commentary_test.cpp
    result_file_test.cpp
    question_screen_test.cpp
    answer_input_test.cpp
    results_test.cpp
  LIBS kit_engine_test_run kit_engine
)
