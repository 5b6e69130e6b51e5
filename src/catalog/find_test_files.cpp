#include "catalog/find_test_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace kit {
namespace {

bool HasTestName(const std::string& name) {
  if (name.size() < 4 || name.front() == '.') return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return tail == ".tst";
}

// Whether the entry is a regular file (after links) that opens for reading. A FIFO or a device is never
// opened, so the search cannot block.
bool IsReadableRegularFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  close(fd);
  return true;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::vector<std::string> FindTestFiles(const std::string& directory) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return names;  // a failing search finds nothing
  while (const dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (HasTestName(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> found;
  const std::string prefix = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  for (const auto& name : names) {
    if (found.size() == kMaxFoundTestFiles) break;
    if (IsReadableRegularFile(prefix + name)) found.push_back(name);
  }
  return found;
}

}  // namespace kit
