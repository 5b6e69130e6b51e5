#include "run/result_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "support/temp_directory.h"
#include "support/fake_devices.h"

namespace kit {
namespace {

namespace fs = std::filesystem;
using testing::Cp;
using testing::TempDirectory;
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
  TempDirectory dir;
  WorkingDirectory inside(dir.Path());
  PosixFileSystem files;
  struct Case {
    int16_t score;
    const char* text;
  };
  for (const Case& c : {Case{5, "Ваш итоговый балл=5"}, Case{-12, "Ваш итоговый балл=-12"},
                        Case{0, "Ваш итоговый балл=0"}, Case{-32768, "Ваш итоговый балл=-32768"}}) {
    EXPECT_EQ(ResultFileText(c.score), Cp(c.text) + "\r\n");
    ASSERT_TRUE(WriteResultFile(files, c.score));
    EXPECT_EQ(Read(dir.Path() / "rezult.txt"), Cp(c.text) + "\r\n");
  }
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"rezult.txt"});
}

TEST(ResultFile, ReplacesAnOlderFileAndALinkWithoutFollowingIt) {
  TempDirectory dir;
  TempDirectory elsewhere;
  WorkingDirectory inside(dir.Path());
  PosixFileSystem files;
  const fs::path target = elsewhere.Write("precious.txt", "keep me");
  fs::create_symlink(target, dir.Path() / "rezult.txt");
  ASSERT_TRUE(WriteResultFile(files, 7));
  EXPECT_FALSE(fs::is_symlink(dir.Path() / "rezult.txt"));
  EXPECT_EQ(Read(dir.Path() / "rezult.txt"), Cp("Ваш итоговый балл=7") + "\r\n");
  EXPECT_EQ(Read(target), "keep me");

  ASSERT_TRUE(WriteResultFile(files, 8));
  EXPECT_EQ(Read(dir.Path() / "rezult.txt"), Cp("Ваш итоговый балл=8") + "\r\n");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"rezult.txt"});
}

TEST(ResultFile, ADirectoryInItsPlaceFailsCleanly) {
  TempDirectory dir;
  WorkingDirectory inside(dir.Path());
  PosixFileSystem files;
  fs::create_directory(dir.Path() / "rezult.txt");
  EXPECT_FALSE(WriteResultFile(files, 5));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "rezult.txt"));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"rezult.txt"}) << "no temporary file is left";
}

TEST(ResultFile, AReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories; the directory case covers failure";
  TempDirectory dir;
  WorkingDirectory inside(dir.Path());
  PosixFileSystem files;
  dir.Write("rezult.txt", "old");
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WriteResultFile(files, 5));
  fs::permissions(dir.Path(), fs::perms::owner_all);
  EXPECT_EQ(Read(dir.Path() / "rezult.txt"), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"rezult.txt"});
}

}  // namespace
}  // namespace kit
