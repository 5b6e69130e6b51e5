# tests of the test run
