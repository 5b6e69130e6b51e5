#include "posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/program_exit.h"
#include "harness/temp_dir.h"
#include "posix/signal_watch.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// A test file swapped after the listing for something that is no regular file is refused at once: a FIFO once
// held the open for ever, /dev/zero the read.
TEST(PosixFileSystemTest, OpensRegularFilesOnlyAndNeverWaits) {
  e2e::TempDir dir;
  dir.WriteFile("plain.tst", "~\r\n");
  fs::create_symlink("plain.tst", dir.path() / "link.tst");
  ASSERT_EQ(mkfifo((dir.path() / "fifo.tst").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero.tst");
  fs::create_directory(dir.path() / "folder.tst");
  const struct {
    const char* name;
    bool opens;
  } kCases[] = {{"plain.tst", true}, {"link.tst", true},    {"fifo.tst", false},
                {"zero.tst", false}, {"folder.tst", false}, {"missing.tst", false}};
  PosixFileSystem files;
  for (const auto& c : kCases) {
    EXPECT_EQ(files.OpenForReading((dir.path() / c.name).string()) != nullptr, c.opens) << c.name;
  }
}

TEST(PosixFileSystemTest, ARequestToEndIsAnsweredBetweenBlocks) {
  e2e::TempDir dir;
  dir.WriteFile("big.tst", std::string(100000, 'x'));
  PosixFileSystem files;
  SignalWatch signals;
  auto file = files.OpenForReading((dir.path() / "big.tst").string());
  ASSERT_NE(file, nullptr);
  char buffer[4096];
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 4096);
  raise(SIGTERM);
  try {
    file->Read(buffer, sizeof buffer);
    ADD_FAILURE() << "the read went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 128 + SIGTERM);
  }
}

// A read that comes short with every byte the file had at its open is taken for the end, without a call more to be
// told so: what was added after it is not read, as if the reading had been done a moment sooner; what was added
// before it is read whole.
TEST(PosixFileSystemTest, AShortReadOfTheWholeFileIsItsEnd) {
  e2e::TempDir dir;
  dir.WriteFile("test.tst", std::string(100, 'a'));
  const std::string path = (dir.path() / "test.tst").string();
  const auto append = [&](size_t count) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fputs(std::string(count, 'b').c_str(), file);
    std::fclose(file);
  };
  PosixFileSystem files;
  SignalWatch signals;  // as the programs read, and no request to end left by a test before
  char buffer[4096];
  {
    auto file = files.OpenForReading(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 100);
    append(50);
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 0);
  }
  {
    auto file = files.OpenForReading(path);
    ASSERT_NE(file, nullptr);
    append(50);
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 200);
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 0);
  }
  {
    // A read that fills the buffer tells nothing of the end: the next one asks the file.
    auto file = files.OpenForReading(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Read(buffer, 200), 200);
    append(10);
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 10);
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 0);
  }
}

}  // namespace
}  // namespace kit
