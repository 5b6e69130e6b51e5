#include "run/chosen_test_scan.h"

#include "testfile/index_scan.h"
#include "widgets/test_file_errors.h"

namespace kit {

void ScanTest(TesterState& state) {
  TestFileReader reader;
  OpenTestOrEnd(reader, state.console.Io().files, state.ChosenTest().name);
  ScanIndex(reader, state.Index);
  EndOnReadError(reader);
}

}  // namespace kit
