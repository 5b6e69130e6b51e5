#pragma once
// A path given on the command line taken apart into its folder and its name, and put together again, as the
// system reads it.

#include <string>
#include <string_view>

namespace kit {

/// The folder a path names and the name in it.
struct PathParts {
  std::string folder;  ///< empty for a bare name; a root keeps its separator ("/", "C:\")
  std::string name;    ///< the name after the last separator
};

/// Splits `path` (UTF-8) after its last folder separator: '/', and on Windows '\' and a drive's ':' as well. Done
/// on the bytes, so a name in any script comes through whole.
PathParts SplitPath(std::string_view path);

/// The path of `name` in `folder`, as SplitPath would take it apart again: a '/' between them unless the folder is
/// empty or already ends in a separator (a root such as "/" or "C:\", or "C:", the drive's current folder).
std::string PathInFolder(std::string_view folder, std::string_view name);

}  // namespace kit
