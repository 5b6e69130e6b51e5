# Tests of reading test files: the line reader, encodings, numbers, line kinds, the index scan.
add_library(kit_engine_test_files STATIC
  temp_directory.cpp
  test_texts.cpp
)
target_include_directories(kit_engine_test_files PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(kit_engine_test_files PUBLIC kit_engine_files)

kit_add_unit_test(engine_files_test
  SOURCES
    test_file_reader_test.cpp
    text_encoding_test.cpp
    test_number_test.cpp
    scan_test_test.cpp
  LIBS kit_engine_test_files kit_engine_files
)
