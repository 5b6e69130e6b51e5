#include "testfile/listed_tests.h"

#include "testfile/path_parts.h"
#include "testfile/test_description.h"
#include "testfile/test_file_list.h"
#include "testfile/test_file_reader.h"

namespace kit {

std::vector<ListedTest> ListTests(FileSystem& files, const std::string& folder) {
  std::vector<ListedTest> listed;
  // Each file is opened once: the open that reads its description is the one that tells it is a test.
  OpenTestFiles(files, folder.empty() ? "." : folder, [&](const std::string& name) {
    TestFileReader reader;
    if (!reader.Open(files, PathInFolder(folder, name))) return false;
    ListedTest test{name, ReadTestDescription(reader), false};
    test.read_failed = reader.ReadFailed();
    listed.push_back(std::move(test));
    return true;
  });
  return listed;
}

}  // namespace kit
