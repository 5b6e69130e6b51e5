// A test file's name in messages: its real characters, control codes as \xNN.

#include "testfile/file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

TEST(FileNameTest, MessagesShowControlCodesAsHex) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"тест.tst", "тест.tst"},
      {"a\x1B[2Jb.tst", "a\\x1B[2Jb.tst"},
      {"bell\x07.tst", "bell\\x07.tst"},
      {"del\x7F.tst", "del\\x7F.tst"},
      {"osc\xC2\x9D"
       "0;t.tst",
       "osc\\xC2\\x9D0;t.tst"},
      {"csi\xC2\x9B"
       "31m.tst",
       "csi\\xC2\\x9B31m.tst"},
      {"broken\xFF.tst", "broken\\xFF.tst"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameForMessage(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace kit
