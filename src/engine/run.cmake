# The test run: question screen, answer input, scoring, results.
add_library(kit_engine STATIC
  run_test.cpp
  word_layout.cpp
  question_lines.cpp
  question_screen.cpp
  answer_input.cpp
  time_limit.cpp
  scoring.cpp
  commentary.cpp
  comment_line_count.cpp
  result_file.cpp
  tunes.cpp
  finish_test.cpp
)
target_link_libraries(kit_engine PUBLIC kit_engine_files kit_dialogs)
