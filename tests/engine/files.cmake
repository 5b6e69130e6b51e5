# tests of the line reader, encodings, numbers, scan
