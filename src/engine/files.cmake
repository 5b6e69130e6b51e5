# Reading test files: the line reader, encodings, numbers, the index scan.
add_library(kit_engine_files STATIC
  scan_test.cpp
)
target_link_libraries(kit_engine_files PUBLIC kit_dialogs)
