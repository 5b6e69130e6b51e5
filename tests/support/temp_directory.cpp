#include "support/temp_directory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace kit::testing {

TempDirectory::TempDirectory() {
  // A new name each try: create_directory makes it only when nothing had that name, so no two tests share one.
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "kit-test-%08x%08x", random(), random());
    if (std::filesystem::create_directory(base / name)) {
      path_ = base / name;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory in " + base.string());
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // Files made unreadable by a test must not stop the removal.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDirectory::Write(std::string_view name, std::string_view bytes) const {
#ifdef _WIN32
  // The names are UTF-8; a narrow string would be read in the ANSI code page there.
  const std::filesystem::path file = path_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
  const std::filesystem::path file = path_ / std::string(name);
#endif
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

WorkingDirectory::WorkingDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory);
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace kit::testing
