# Reading test files: the line reader, encodings, numbers, line kinds, the index scan.
add_library(kit_engine_files STATIC
  file_name.cpp
  line_kind.cpp
  line_survey.cpp
  scan_test.cpp
  test_file_reader.cpp
  test_number.cpp
  text_encoding.cpp
)
target_link_libraries(kit_engine_files PUBLIC kit_dialogs)
