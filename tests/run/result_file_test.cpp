#include "run/result_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "harness/temp_dir.h"
#include "support/working_directory.h"
#include "support/fake_devices.h"

namespace kit {
namespace {

namespace fs = std::filesystem;
using testing::Cp;
using e2e::TempDir;
using testing::WorkingDirectory;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every name in the directory, so that a stray temporary file shows.
std::vector<std::string> Names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ResultFile, BytesAreTheLineInCodePage866WithCrLf) {
  e2e::TempDir dir;
  WorkingDirectory inside(dir.path());
  PosixFileSystem files;
  struct Case {
    int16_t score;
    const char* text;
  };
  for (const Case& c : {Case{5, "Ваш итоговый балл=5"}, Case{-12, "Ваш итоговый балл=-12"},
                        Case{0, "Ваш итоговый балл=0"}, Case{-32768, "Ваш итоговый балл=-32768"}}) {
    EXPECT_EQ(ResultFileText(c.score), Cp(c.text) + "\r\n");
    ASSERT_TRUE(WriteResultFile(files, c.score));
    EXPECT_EQ(Read(dir.path() / "rezult.txt"), Cp(c.text) + "\r\n");
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"rezult.txt"});
}

TEST(ResultFile, ReplacesAnOlderFileAndALinkWithoutFollowingIt) {
  e2e::TempDir dir;
  e2e::TempDir elsewhere;
  WorkingDirectory inside(dir.path());
  PosixFileSystem files;
  const fs::path target = elsewhere.WriteFile("precious.txt", "keep me");
  fs::create_symlink(target, dir.path() / "rezult.txt");
  ASSERT_TRUE(WriteResultFile(files, 7));
  EXPECT_FALSE(fs::is_symlink(dir.path() / "rezult.txt"));
  EXPECT_EQ(Read(dir.path() / "rezult.txt"), Cp("Ваш итоговый балл=7") + "\r\n");
  EXPECT_EQ(Read(target), "keep me");

  ASSERT_TRUE(WriteResultFile(files, 8));
  EXPECT_EQ(Read(dir.path() / "rezult.txt"), Cp("Ваш итоговый балл=8") + "\r\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"rezult.txt"});
}

TEST(ResultFile, ADirectoryInItsPlaceFailsCleanly) {
  e2e::TempDir dir;
  WorkingDirectory inside(dir.path());
  PosixFileSystem files;
  fs::create_directory(dir.path() / "rezult.txt");
  EXPECT_FALSE(WriteResultFile(files, 5));
  EXPECT_TRUE(fs::is_directory(dir.path() / "rezult.txt"));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"rezult.txt"}) << "no temporary file is left";
}

TEST(ResultFile, AReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories; the directory case covers failure";
  e2e::TempDir dir;
  WorkingDirectory inside(dir.path());
  PosixFileSystem files;
  dir.WriteFile("rezult.txt", "old");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WriteResultFile(files, 5));
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(Read(dir.path() / "rezult.txt"), "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"rezult.txt"});
}

}  // namespace
}  // namespace kit
