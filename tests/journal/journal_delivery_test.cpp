// Delivering a row to the journal: the header of a new journal, rows kept beside the tests when the journal
// cannot take them, and their delivery the next time.

#include "journal/journal_delivery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/temp_dir.h"
#include "journal/journal_row.h"
#include "support/fake_file_system.h"
#include "support/working_directory.h"

namespace kit {
namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<none>";
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

struct DeliveryFixture : ::testing::Test {
  e2e::TempDir directory;
  testing::WorkingDirectory inside{directory.path()};
  testing::FaultyFileSystem files;
  const std::string journal = (directory.path() / "class" / "journal.csv").string();
  void SetUp() override { std::filesystem::create_directory(directory.path() / "class"); }
};

TEST_F(DeliveryFixture, FirstRowCreatesTheJournalWithItsHeaderAndTheNextOnlyAppends) {
  EXPECT_EQ(DeliverJournalRow(files, journal, "a;1\r\n"), JournalDelivery::kWritten);
  EXPECT_EQ(DeliverJournalRow(files, journal, "b;2\r\n"), JournalDelivery::kWritten);
  EXPECT_EQ(Bytes(journal), JournalHeader() + "a;1\r\nb;2\r\n");
  EXPECT_EQ(Bytes(kUnsentRowsFile), "<none>");
}

TEST_F(DeliveryFixture, RefusedJournalKeepsTheRowsBesideTheTestsAndTheNextWriteDeliversThemFirst) {
  files.RefuseAppends(journal);
  EXPECT_EQ(DeliverJournalRow(files, journal, "a;1\r\n"), JournalDelivery::kKept);
  EXPECT_EQ(DeliverJournalRow(files, journal, "b;2\r\n"), JournalDelivery::kKept);
  EXPECT_EQ(Bytes(journal), "<none>");
  EXPECT_EQ(Bytes(kUnsentRowsFile), "a;1\r\nb;2\r\n");

  files.AllowAppends(journal);
  EXPECT_EQ(DeliverJournalRow(files, journal, "c;3\r\n"), JournalDelivery::kWritten);
  EXPECT_EQ(Bytes(journal), JournalHeader() + "a;1\r\nb;2\r\nc;3\r\n");
  EXPECT_EQ(Bytes(kUnsentRowsFile), "");
}

// A file system on which another tester keeps a row while this one delivers the rows kept before.
class KeepingMeanwhile final : public FileSystem {
 public:
  std::vector<FolderEntry> ListFiles(const std::string& folder,
                                     const std::function<bool(std::string_view)>& wanted) override {
    return real.ListFiles(folder, wanted);
  }
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override { return real.OpenForReading(path); }
  bool ReplaceFile(const std::string& path, std::string_view bytes) override { return real.ReplaceFile(path, bytes); }
  bool AppendRecord(const std::string& path, std::string_view header, std::string_view record) override {
    const bool added = real.AppendRecord(path, header, record);
    if (path != kUnsentRowsFile) real.AppendRecord(kUnsentRowsFile, "", "other;9\r\n");
    return added;
  }
  bool DropLeadingRecords(const std::string& path, std::string_view records) override {
    return real.DropLeadingRecords(path, records);
  }
  testing::FaultyFileSystem real;
};

TEST_F(DeliveryFixture, RowKeptByAnotherTesterDuringTheDeliveryStaysKept) {
  directory.WriteFile(kUnsentRowsFile, "a;1\r\n");
  KeepingMeanwhile meanwhile;
  EXPECT_EQ(DeliverJournalRow(meanwhile, journal, "b;2\r\n"), JournalDelivery::kWritten);
  EXPECT_EQ(Bytes(journal), JournalHeader() + "a;1\r\nb;2\r\n");
  EXPECT_EQ(Bytes(kUnsentRowsFile), "other;9\r\n");
}

TEST_F(DeliveryFixture, FullDiskLosesTheRowAndSaysSo) {
  files.append_fails = true;
  EXPECT_EQ(DeliverJournalRow(files, journal, "a;1\r\n"), JournalDelivery::kLost);
  EXPECT_EQ(Bytes(journal), "<none>");
}

TEST_F(DeliveryFixture, KeptRowCutOffGetsItsLineEndBeforeTheNextRow) {
  directory.WriteFile(kUnsentRowsFile, "a;1\r\nb;");
  EXPECT_EQ(DeliverJournalRow(files, journal, "c;3\r\n"), JournalDelivery::kWritten);
  EXPECT_EQ(Bytes(journal), JournalHeader() + "a;1\r\nb;\r\nc;3\r\n");
}

TEST_F(DeliveryFixture, UnreachableFolderKeepsTheRow) {
  const std::string nowhere = (directory.path() / "no such folder" / "journal.csv").string();
  EXPECT_EQ(DeliverJournalRow(files, nowhere, "a;1\r\n"), JournalDelivery::kKept);
  EXPECT_EQ(Bytes(kUnsentRowsFile), "a;1\r\n");
}

}  // namespace
}  // namespace kit
