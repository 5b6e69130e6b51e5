#include "harness/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace kit::e2e {
namespace {

// The path of `name` in `directory`. Names are UTF-8; on Windows a narrow name would be read in the ANSI code page.
std::filesystem::path Inside(const std::filesystem::path& directory, std::string_view name) {
#ifdef _WIN32
  return directory / std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
  return directory / name;
#endif
}

}  // namespace

TempDir::TempDir() {
#ifdef _WIN32
  // No mkdtemp there: a new name each try, made only when nothing had it, so no two tests share one.
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::filesystem::path candidate = base / ("kit-e2e-" + std::to_string(random()) + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) path_ = candidate;
  }
  if (path_.empty()) throw std::runtime_error("cannot make a scratch directory in " + base.string());
#else
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kit-e2e-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
  }
  path_ = pattern;
#endif
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::WriteFile(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = Inside(path_, name);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::string TempDir::ReadFile(std::string_view name) const {
  const std::filesystem::path file = Inside(path_, name);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempDir::CopyIn(const std::filesystem::path& source, std::string_view name) const {
  std::filesystem::copy_file(source, Inside(path_, name), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kit::e2e
