#include "testfile/test_file_list.h"

#include <algorithm>

namespace kit {

bool HasTestExtension(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return tail == ".tst";
}

bool IsTestFileName(std::string_view name) { return !name.empty() && name.front() != '.' && HasTestExtension(name); }

std::vector<std::string> FindTestFiles(FileSystem& files, const std::string& folder) {
  std::vector<std::string> names;
  for (FolderEntry& entry : files.ListFiles(folder, IsTestFileName)) {
    if (!entry.hidden) names.push_back(std::move(entry.name));
  }
  std::sort(names.begin(), names.end());
  if (names.size() > kMaxFoundTestFiles) names.resize(kMaxFoundTestFiles);
  return names;
}

}  // namespace kit
