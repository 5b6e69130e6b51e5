#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/write_all.h"

namespace kit {
namespace {

constexpr int kNameAttempts = 100;

// Opens `path` for reading when it is a regular file; -1 otherwise. O_NONBLOCK keeps the open of a FIFO
// from waiting for a writer; the kind of file is then checked on the descriptor itself, so a file swapped
// between a check and the open cannot slip through.
int OpenRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

class PosixInputFile final : public InputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}
  ~PosixInputFile() override { ::close(fd_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  long Read(char* buffer, size_t size) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<long>(got);
      if (errno != EINTR) return -1;
    }
  }

 private:
  int fd_;
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Creates a new file with a name no other file has ("<path>.XXXXXX"); -1 when none could be made.
int CreateTemporaryFile(const std::string& path, std::string& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = path + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    // O_EXCL: never opens what is already there, a link included. The mode is the one any new file gets.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::vector<FolderEntry> PosixFileSystem::ListFiles(const std::string& folder,
                                                    const std::function<bool(std::string_view)>& wanted) {
  std::vector<FolderEntry> entries;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return entries;  // a failing search finds nothing
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !wanted(name)) continue;
    const int fd = OpenRegularFile(prefix + name);
    if (fd < 0) continue;
    ::close(fd);
    const bool hidden = name.front() == '.';
    entries.push_back({std::move(name), hidden});
  }
  return entries;
}

std::unique_ptr<InputFile> PosixFileSystem::OpenForReading(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixInputFile>(fd);
}

bool PosixFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string temporary;
  const int fd = CreateTemporaryFile(path, temporary);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace kit
