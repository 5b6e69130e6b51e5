#include "testfile/test_file_list.h"

#include <algorithm>

#include "testfile/path_parts.h"

namespace kit {

bool HasTestExtension(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return tail == ".tst";
}

bool IsTestFileName(std::string_view name) { return !name.empty() && name.front() != '.' && HasTestExtension(name); }

void OpenTestFiles(FileSystem& files, const std::string& folder,
                   const std::function<bool(const std::string& name)>& open) {
  std::vector<std::string> names;
  for (FolderEntry& entry : files.ListFilesUnopened(folder, IsTestFileName)) {
    if (!entry.hidden) names.push_back(std::move(entry.name));
  }
  std::sort(names.begin(), names.end());
  size_t opened = 0;
  for (const std::string& name : names) {
    if (opened == kMaxFoundTestFiles) break;
    if (open(name)) ++opened;
  }
}

std::vector<std::string> FindTestFiles(FileSystem& files, const std::string& folder) {
  std::vector<std::string> names;
  OpenTestFiles(files, folder, [&](const std::string& name) {
    if (files.OpenForReading(PathInFolder(folder, name)) == nullptr) return false;
    names.push_back(name);
    return true;
  });
  return names;
}

}  // namespace kit
