#include "testfile/path_parts.h"

namespace kit {
namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\:";
#else
constexpr std::string_view kSeparators = "/";
#endif

}  // namespace

PathParts SplitPath(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  if (last == std::string_view::npos) return {"", std::string(path)};
  // A separator that ends a root (a leading "/", "C:\", "C:") stays with the folder: without it the folder would
  // be another one.
  const bool root = last == 0 || path[last] == ':' || path[last - 1] == ':';
  const size_t folder_end = root ? last + 1 : last;
  return {std::string(path.substr(0, folder_end)), std::string(path.substr(last + 1))};
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!folder.empty() && kSeparators.find(folder.back()) == std::string_view::npos) path += '/';
  path += name;
  return path;
}

}  // namespace kit
