// A path taken apart into its folder and name on the bytes, so that names in any script come through whole.

#include "testfile/path_parts.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(PathPartsTest, SplitsAfterTheLastSeparatorAndKeepsARootWhole) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"тест.tst", "", "тест.tst"},
      {"уроки/тест.tst", "уроки", "тест.tst"},
      {"/школа/уроки/тест.tst", "/школа/уроки", "тест.tst"},
      {"/тест.tst", "/", "тест.tst"},
      {"уроки/", "уроки", ""},
#ifdef _WIN32
      {"уроки\\тест.tst", "уроки", "тест.tst"},
      {"C:\\тест.tst", "C:\\", "тест.tst"},
      {"C:тест.tst", "C:", "тест.tst"},
      {"\\\\сервер\\тесты\\тест.tst", "\\\\сервер\\тесты", "тест.tst"},
#else
      {"уроки\\тест.tst", "", "уроки\\тест.tst"},   // a backslash is a character of a Linux name
#endif
  };
  for (const auto& c : cases) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
}

// Put together again, a folder and a name give the path they were taken from, with a '/' only where one is missing.
TEST(PathPartsTest, PutsTheNameInItsFolderWithOneSeparator) {
  const struct {
    const char* folder;
    const char* name;
    const char* path;
  } cases[] = {
      {"", "тест.tst", "тест.tst"},
      {"уроки", "тест.tst", "уроки/тест.tst"},
      {"уроки/", "тест.tst", "уроки/тест.tst"},
      {"/", "тест.tst", "/тест.tst"},
#ifdef _WIN32
      {"уроки\\", "тест.tst", "уроки\\тест.tst"},
      {"C:\\", "тест.tst", "C:\\тест.tst"},
      {"C:", "тест.tst", "C:тест.tst"},  // the drive's current folder, not its root
#else
      {"уроки\\", "тест.tst", "уроки\\/тест.tst"},  // a backslash is a character of a Linux name
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathInFolder(c.folder, c.name), c.path) << c.folder << " + " << c.name;
    if (*c.folder != 0) {
      const PathParts parts = SplitPath(c.path);
      EXPECT_EQ(parts.name, c.name) << c.path;
    }
  }
}

}  // namespace
}  // namespace kit
