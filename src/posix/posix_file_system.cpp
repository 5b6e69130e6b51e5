#include "posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include "base/patient_work.h"
#include "posix/patient_child.h"
#include "posix/signal_watch.h"
#include "posix/write_all.h"

namespace kit {
namespace {

constexpr int kNameAttempts = 100;

// Opens `path` for reading when it is a regular file; -1 otherwise, and its size then into `size`. O_NONBLOCK
// keeps the open of a FIFO from waiting for a writer; the kind of file is then checked on the descriptor itself, so
// a file swapped between a check and the open cannot slip through.
int OpenRegularFile(const std::string& path, off_t& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = info.st_size;
  return fd;
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(int fd, off_t size) : fd_(fd), size_at_open_(size) {}
  ~PosixInputFile() override { ::close(fd_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  long Read(char* buffer, size_t size) override {
    // A request to end is answered between blocks too, however long the file.
    SignalWatch::ThrowIfTerminated();
    // A read that came short with all the bytes the file had when it was opened has met the file's end: asking
    // again only to be told so would be a call more for every file, and the catalog opens every test.
    if (at_end_) return 0;
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) {
        read_ += got;
        at_end_ = static_cast<size_t>(got) < size && read_ >= size_at_open_;
        return static_cast<long>(got);
      }
      if (errno != EINTR) return -1;
    }
  }

 private:
  int fd_;
  off_t size_at_open_;  // what fstat told at the open
  off_t read_ = 0;      // the bytes read so far
  bool at_end_ = false;
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 6;
// A temporary copy older than this was left by a write that never ended (the program killed in the middle).
constexpr time_t kStaleSeconds = 60;
// Bigger than any file this program replaces through a temporary copy: a bigger file of that name is not ours.
constexpr off_t kMostTemporaryBytes = 4096;

// The folder of `path` ("." for a bare name) and the name in it.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// True for "<name>.XXXXXX" with the letters a temporary copy of `name` gets.
bool IsTemporaryName(std::string_view entry, std::string_view name) {
  if (entry.size() != name.size() + 1 + kSuffixLength || entry.substr(0, name.size()) != name ||
      entry[name.size()] != '.') {
    return false;
  }
  return entry.substr(name.size() + 1).find_first_not_of(std::string_view(kLetters)) == std::string_view::npos;
}

// Removes temporary copies of `path` that a killed run left behind: small regular files of this user with the
// temporary name, untouched for a while (a write in progress elsewhere is never older than a few milliseconds).
void RemoveStaleTemporaries(const std::string& path) {
  std::string folder;
  std::string name;
  SplitPath(path, folder, name);
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!IsTemporaryName(entry->d_name, name)) continue;
    const std::string found = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(found.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        info.st_size > kMostTemporaryBytes || now - info.st_mtime < kStaleSeconds) {
      continue;
    }
    ::unlink(found.c_str());
  }
}

// Rewrites the existing regular file `path` in place (never through a link, never a file of several names): for a
// folder where no new file can be made but the file itself may be written. Its mode and owner stay as they are.
bool RewriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
  // The new bytes over the old, then the old file's longer tail cut: never a moment with an empty file.
  ok = ok && WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// Creates a new file with a name no other file has ("<path>.XXXXXX"); -1 when none could be made.
int CreateTemporaryFile(const std::string& path, std::string& name) {
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = path + ".";
    for (size_t i = 0; i < kSuffixLength; ++i) name += kLetters[pick(random)];
    // O_EXCL: never opens what is already there, a link included. The mode is the one any new file gets.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::vector<FolderEntry> PosixFileSystem::ListFilesUnopened(const std::string& folder,
                                                            const std::function<bool(std::string_view)>& wanted) {
  std::vector<FolderEntry> entries;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return entries;  // a failing search finds nothing
  while (const dirent* entry = ::readdir(dir.get())) {
    // A type the directory does not know (DT_UNKNOWN) is left to the open.
    if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !wanted(name)) continue;
    const bool hidden = name.front() == '.';
    entries.push_back({std::move(name), hidden});
  }
  return entries;
}

std::vector<FolderEntry> PosixFileSystem::ListFiles(const std::string& folder,
                                                    const std::function<bool(std::string_view)>& wanted) {
  std::vector<FolderEntry> entries = ListFilesUnopened(folder, wanted);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::erase_if(entries, [&](const FolderEntry& entry) {
    off_t size = 0;
    const int fd = OpenRegularFile(prefix + entry.name, size);
    if (fd >= 0) ::close(fd);
    return fd < 0;
  });
  return entries;
}

std::unique_ptr<InputFile> PosixFileSystem::OpenForReading(const std::string& path) {
  off_t size = 0;
  const int fd = OpenRegularFile(path, size);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixInputFile>(fd, size);
}

FileKind PosixFileSystem::KindOfFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    switch (errno) {
      case ENOENT: return FileKind::kMissing;
      case ENOTDIR: return FileKind::kNotAFolderOnPath;
      case EACCES: return FileKind::kNoAccess;
      default: return FileKind::kUnknown;
    }
  }
  if (S_ISDIR(info.st_mode)) return FileKind::kFolder;
  if (!S_ISREG(info.st_mode)) return FileKind::kOther;
  return FileKind::kRegular;
}

bool PosixFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
  RemoveStaleTemporaries(path);
  std::string temporary;
  const int fd = CreateTemporaryFile(path, temporary);
  if (fd < 0) {
    // No new file in this folder (it is not ours to write): the old file itself may still be.
    return (errno == EACCES || errno == EPERM || errno == EROFS) && RewriteInPlace(path, bytes);
  }
  // The replacement keeps the old file's mode (a read-only result file stays read-only).
  struct stat old {};
  bool ok = ::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = WriteAll(fd, bytes) && ok;
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace kit

namespace kit {
namespace {

// The piece a drop moves at a time: memory does not grow with the file.
constexpr size_t kPieceBytes = 65536;

// How a shared file is opened.
enum class SharedOpen {
  kAppend,    // created when missing, written at its end
  kRewrite,   // must exist, written anywhere
  kReadOnly,  // must exist, only read
};

// Opens the shared file `path` by the rule every shared file follows: never through a link (O_NOFOLLOW), and only
// a regular file with one name, checked on the descriptor itself so that nothing swapped in between slips through;
// -1 otherwise. O_NONBLOCK keeps a FIFO put in the file's place from holding the open.
int OpenSharedFile(const std::string& path, SharedOpen how) {
  const int base = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
  int fd = -1;
  if (how == SharedOpen::kReadOnly) {
    fd = ::open(path.c_str(), O_RDONLY | base);
  } else {
    const int flags = base | (how == SharedOpen::kAppend ? O_APPEND | O_CREAT : 0);
    fd = ::open(path.c_str(), O_RDWR | flags, 0666);
    // A journal the user may only write to is still appended to, its ends unseen.
    if (fd < 0 && errno == EACCES && how == SharedOpen::kAppend) fd = ::open(path.c_str(), O_WRONLY | flags, 0666);
  }
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
      ::fcntl(fd, F_SETFL, how == SharedOpen::kAppend ? O_APPEND : 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads `size` bytes at `offset`, fewer only at the end of the file; nothing on a read error (a file open for
// writing only gives an empty text).
std::optional<std::string> ReadAt(int fd, off_t offset, size_t size) {
  std::string bytes(size, '\0');
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EBADF) return std::string();
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

bool WriteAt(int fd, std::string_view bytes, off_t offset) {
  for (size_t put = 0; put < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + put, bytes.size() - put, offset + static_cast<off_t>(put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    put += static_cast<size_t>(n);
  }
  return true;
}

// What to do to a file under its lock: given the descriptor and the size found under the lock, the bytes to hand
// back, or nothing when it failed.
using LockedWork = std::function<std::optional<std::string>(int fd, off_t size, const GivenUp& given_up)>;

// Opens `path` as `how` says, locks it whole and does `work`, in a patient child process: a folder that stalls
// (a server gone away under a hard mount, a lock never given up) holds neither this call past its patience nor the
// program's end. Each write is a process of its own, so a write given up on and still waiting for the lock can
// never share it with the next one.
std::optional<std::string> RunLocked(const std::string& path, SharedOpen how, LockedWork work, Patience patience) {
  return RunInPatientChild(
      [&path, how, &work](const GivenUp& given_up) -> std::optional<std::string> {
        const int fd = OpenSharedFile(path, how);
        if (fd < 0) return std::nullopt;
        const LockKind kind = how == SharedOpen::kReadOnly ? LockKind::kShared : LockKind::kExclusive;
        struct stat info {};
        std::optional<std::string> result;
        // The size is read under the lock: no other writer can change the file between this and the work.
        if (WaitForLock(fd, kind, given_up) && ::fstat(fd, &info) == 0) result = work(fd, info.st_size, given_up);
        if (::close(fd) != 0) result.reset();
        return result;
      },
      patience.wait, patience.grace);
}

}  // namespace

bool PosixFileSystem::AppendUnderLock(const std::string& path, size_t end_bytes, const RecordFromEnds& record) {
  return RunLocked(
             path, SharedOpen::kAppend,
             [end_bytes, &record](int fd, off_t size, const GivenUp& given_up) -> std::optional<std::string> {
               const size_t whole = static_cast<size_t>(size);
               const std::optional<std::string> head = ReadAt(fd, 0, std::min(whole, end_bytes));
               const size_t tail_size = std::min(whole, end_bytes);
               const std::optional<std::string> tail = ReadAt(fd, size - static_cast<off_t>(tail_size), tail_size);
               if (!head || !tail) return std::nullopt;
               // A file open for writing only shows nothing of itself.
               const bool seen = tail->size() == tail_size;
               const std::string bytes = record({*head, *tail, seen && whole <= end_bytes});
               if (bytes.empty()) return std::string();
               if (given_up()) return std::nullopt;
               bool ok = WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
               // A part written onto a full disk is taken back, so no torn record stays.
               if (!ok) ::ftruncate(fd, size);
               return ok ? std::optional<std::string>(std::string()) : std::nullopt;
             },
             patience_)
      .has_value();
}

std::optional<LeadingBytes> PosixFileSystem::ReadLeadingRecords(const std::string& path, size_t most) {
  const std::optional<std::string> found = RunLocked(
      path, SharedOpen::kReadOnly,
      [most](int fd, off_t size, const GivenUp&) -> std::optional<std::string> {
        const std::optional<std::string> bytes = ReadAt(fd, 0, std::min(static_cast<size_t>(size), most));
        if (!bytes) return std::nullopt;
        // The size first, in a fixed width, then the bytes.
        char width[32];
        std::snprintf(width, sizeof width, "%020llu", static_cast<unsigned long long>(size));
        return std::string(width) + *bytes;
      },
      patience_);
  constexpr size_t kWidth = 20;
  if (!found || found->size() < kWidth) return std::nullopt;
  LeadingBytes leading;
  leading.size = std::strtoull(found->substr(0, kWidth).c_str(), nullptr, 10);
  leading.bytes = found->substr(kWidth);
  return leading;
}

bool PosixFileSystem::DropLeadingRecords(const std::string& path, std::string_view records) {
  const std::string taken(records);
  return RunLocked(
             path, SharedOpen::kRewrite,
             [&taken](int fd, off_t size, const GivenUp& given_up) -> std::optional<std::string> {
               if (size < static_cast<off_t>(taken.size())) return std::nullopt;
               const std::optional<std::string> start = ReadAt(fd, 0, taken.size());
               if (!start || *start != taken || given_up()) return std::nullopt;
               // What others added after the records taken moves to the start, a piece at a time; the file
               // is cut after it. Most often there is nothing to move, and the cut alone does it.
               const off_t moved = size - static_cast<off_t>(taken.size());
               for (off_t done = 0; done < moved;) {
                 const size_t piece = static_cast<size_t>(std::min<off_t>(moved - done, kPieceBytes));
                 const std::optional<std::string> bytes = ReadAt(fd, static_cast<off_t>(taken.size()) + done, piece);
                 if (!bytes || bytes->size() != piece || !WriteAt(fd, *bytes, done)) return std::nullopt;
                 done += static_cast<off_t>(piece);
               }
               if (::ftruncate(fd, moved) != 0 || ::fdatasync(fd) != 0) return std::nullopt;
               return std::string();
             },
             patience_)
      .has_value();
}

bool PosixFileSystem::MoveAside(const std::string& from, const std::string& to) {
  return RunInPatientChild(
             [&from, &to](const GivenUp& given_up) -> std::optional<std::string> {
               if (given_up()) return std::nullopt;
               // A second name first, then the old one taken away: link never replaces what stands at `to`.
               if (::link(from.c_str(), to.c_str()) != 0) return std::nullopt;
               if (::unlink(from.c_str()) != 0) return std::nullopt;
               return std::string();
             },
             patience_.wait, patience_.grace)
      .has_value();
}

bool PosixFileSystem::RemoveSharedFile(const std::string& path) {
  return RunInPatientChild(
             [&path](const GivenUp& given_up) -> std::optional<std::string> {
               if (given_up()) return std::nullopt;
               // unlink takes the name away, a link's own name included, and never touches what it points to.
               if (::unlink(path.c_str()) != 0 && errno != ENOENT) return std::nullopt;
               return std::string();
             },
             kSharedFilePatience)
      .has_value();
}

}  // namespace kit
