#pragma once
// The working directory of a test, put back afterwards. (Scratch directories: harness/temp_dir.h.)

#include <filesystem>

namespace kit::testing {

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
