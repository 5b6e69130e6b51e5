#include "tstreport/test_lookup.h"

#include "base/sha256.h"
#include "testfile/path_parts.h"

namespace kit {
namespace {

std::optional<std::string> FingerprintOf(FileSystem& files, const std::string& path) {
  const std::unique_ptr<InputFile> file = files.OpenForReading(path);
  if (!file) return std::nullopt;
  Sha256 hash;
  std::string block(64 * 1024, '\0');
  while (true) {
    const long count = file->Read(block.data(), block.size());
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    hash.Update(std::string_view(block.data(), static_cast<size_t>(count)));
  }
  return hash.FinishHex();
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos && name.find(':') == std::string::npos;
}

std::optional<TestOnFile> LookUpTest(FileSystem& files, const std::string& folder, const std::string& name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  TestOnFile test;
  test.path = PathInFolder(folder, name);
  std::optional<std::string> fingerprint = FingerprintOf(files, test.path);
  if (!fingerprint) return std::nullopt;
  std::optional<TestModel> model = ReadTestModel(files, test.path);
  if (!model) return std::nullopt;
  test.fingerprint = std::move(*fingerprint);
  test.model = std::move(*model);
  return test;
}

}  // namespace kit
