#pragma once
// A fresh directory for one test, removed with everything in it afterwards; optionally the working directory.

#include <filesystem>
#include <string>
#include <string_view>

namespace kit::testing {

/// A new empty directory under the system's temporary directory, removed again on destruction.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  /// The directory.
  const std::filesystem::path& Path() const { return path_; }
  /// Writes `bytes` to the file `name` in the directory; returns its path.
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

/// Makes `directory` the working directory while it lives, and goes back afterwards.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& directory);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace kit::testing
