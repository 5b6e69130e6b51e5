#pragma once
// A scratch directory for one test, with fixture files in it, removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <string_view>

namespace kit::e2e {

/// A fresh directory under $TMPDIR (or /tmp); the destructor removes it and all it holds.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The directory's absolute path.
  const std::filesystem::path& path() const { return path_; }
  /// Writes `bytes` exactly (no conversion) to `name` inside the directory; returns the file's path.
  std::filesystem::path WriteFile(std::string_view name, std::string_view bytes) const;
  /// The bytes of `name` inside the directory; throws when it cannot be read.
  std::string ReadFile(std::string_view name) const;
  /// Copies the file at `source` into the directory under `name`.
  void CopyIn(const std::filesystem::path& source, std::string_view name) const;

 private:
  std::filesystem::path path_;
};

/// The bytes of the file at `path`; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace kit::e2e
