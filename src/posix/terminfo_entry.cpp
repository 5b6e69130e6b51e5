#include "posix/terminfo_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace kit {
namespace {

// Where the standard capabilities stand in a compiled entry: terminfo's own order of names, for the ones read.
struct StandardName {
  std::string_view name;
  int index;
};
constexpr StandardName kFlagNames[] = {{"am", 1}, {"xenl", 4}, {"gn", 6}, {"hc", 7}, {"bce", 28}};
constexpr StandardName kNumberNames[] = {{"it", 1}, {"colors", 13}};
constexpr StandardName kStringNames[] = {
    {"cbt", 0},     {"bel", 1},    {"cr", 2},    {"csr", 3},    {"clear", 5}, {"el", 6},     {"ed", 7},
    {"hpa", 8},     {"cup", 10},   {"cud1", 11}, {"civis", 13}, {"cub1", 14}, {"cnorm", 16}, {"cuf1", 17},
    {"cuu1", 19},   {"dl1", 22},   {"bold", 27}, {"smcup", 28}, {"ech", 37},  {"sgr0", 39},  {"rmcup", 40},
    {"il1", 53},    {"dl", 106},   {"cud", 107}, {"indn", 109}, {"il", 110},  {"cub", 111},  {"cuf", 112},
    {"rin", 113},   {"cuu", 114},  {"rep", 121}, {"vpa", 127},  {"ind", 129}, {"ri", 130},   {"ht", 134},
    {"setaf", 359}, {"setab", 360}};

template <size_t N>
int IndexOf(const StandardName (&names)[N], std::string_view name) {
  for (const StandardName& standard : names) {
    if (standard.name == name) return standard.index;
  }
  return -1;
}

constexpr int kLegacyMagic = 0432;       // numbers of 16 bits
constexpr int kWideNumberMagic = 01036;  // numbers of 32 bits

// The little-endian integer of `size` bytes at `at` (2: 16 bits, 4: 32 bits), signed.
int Integer(std::string_view bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return size == 2 ? static_cast<int16_t>(static_cast<uint16_t>(value)) : static_cast<int32_t>(value);
}

// The NUL-ended text at `offset` into the table of `size` bytes at `table`; nothing when it runs outside.
std::optional<std::string_view> TextAt(std::string_view bytes, size_t table, size_t size, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= size) return std::nullopt;
  const std::string_view area = bytes.substr(table, size);
  const size_t end = area.find('\0', static_cast<size_t>(offset));
  if (end == std::string_view::npos) return std::nullopt;
  return area.substr(static_cast<size_t>(offset), end - static_cast<size_t>(offset));
}

// Walks the parts of an entry; a part that would run past the end stops it.
class Layout {
 public:
  explicit Layout(std::string_view bytes) : size_(bytes.size()), bytes_(bytes) {}
  bool ok() const { return ok_; }
  size_t at() const { return at_; }
  bool AtEnd() const { return at_ >= size_; }
  // The next 16-bit integer, or -1 past the end.
  int Short() {
    if (!Take(2)) return -1;
    return Integer(bytes_, at_ - 2, 2);
  }
  // Where `count` values of `each` bytes start; they are skipped.
  size_t Values(size_t count, size_t each) {
    const size_t start = at_;
    Take(count * each);
    return start;
  }
  void Align() {
    if (at_ % 2 != 0 && at_ < size_) ++at_;
  }

 private:
  bool Take(size_t count) {
    if (!ok_ || count > size_ - at_) {
      ok_ = false;
      return false;
    }
    at_ += count;
    return true;
  }
  size_t size_;
  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

// A text of the environment, or empty when it is not set.
std::string_view Text(const char* value) { return value == nullptr ? std::string_view() : value; }

// The file at `path`, or nothing when it does not open; read into a string of its own size (one byte more, to
// see the end in the same read), as fresh memory costs a start more than the call that measures the file.
std::optional<std::string> ReadFile(const std::string& path) {
  // Never waiting on a FIFO in the entry's place; a folder there reads as nothing.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  constexpr size_t kMostBytes = 1 << 20;  // no entry is this large
  struct stat file {};
  const size_t expected = fstat(fd, &file) == 0 && file.st_size > 0 ? static_cast<size_t>(file.st_size) : 4096;
  std::string bytes;
  for (size_t block = std::min(expected + 1, kMostBytes);;) {
    const size_t had = bytes.size();
    bytes.resize(had + block);
    const ssize_t got = read(fd, bytes.data() + had, block);
    bytes.resize(had + static_cast<size_t>(std::max<ssize_t>(got, 0)));
    // A regular file reads short only at its end; anything else may give up early, as an entry it is not.
    if (got < static_cast<ssize_t>(block) || bytes.size() >= kMostBytes) break;
  }
  close(fd);
  return bytes;
}

// The folder of entries whose names start with `first`: the letter itself, or its code in hexadecimal.
std::string LetterFolder(char first, bool hexadecimal) {
  if (!hexadecimal) return std::string(1, first);
  constexpr char kDigits[] = "0123456789abcdef";
  const auto code = static_cast<unsigned char>(first);
  return {kDigits[code >> 4], kDigits[code & 15]};
}

}  // namespace

std::vector<std::string> TerminfoFolders(const char* terminfo, const char* home, const char* terminfo_dirs) {
  constexpr std::string_view kDefault = "/usr/share/terminfo";
  std::vector<std::string> folders;
  if (!Text(terminfo).empty()) folders.emplace_back(terminfo);
  if (!Text(home).empty()) folders.push_back(std::string(home) + "/.terminfo");
  if (std::string_view list = Text(terminfo_dirs); !list.empty()) {
    for (;;) {
      const size_t colon = list.find(':');
      const std::string_view folder = list.substr(0, colon);
      folders.emplace_back(folder.empty() ? kDefault : folder);
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  for (std::string_view folder : {std::string_view("/etc/terminfo"), std::string_view("/lib/terminfo"), kDefault}) {
    folders.emplace_back(folder);
  }
  return folders;
}

std::optional<TerminfoEntry> TerminfoEntry::Parse(std::string bytes) {
  TerminfoEntry entry;
  entry.bytes_ = std::move(bytes);
  Layout in(entry.bytes_);
  const int magic = in.Short();
  if (magic != kLegacyMagic && magic != kWideNumberMagic) return std::nullopt;
  entry.wide_ = magic == kWideNumberMagic;
  const size_t number_size = entry.wide_ ? 4 : 2;
  const int names_size = in.Short();
  const int flag_count = in.Short();
  const int number_count = in.Short();
  const int string_count = in.Short();
  const int table_size = in.Short();
  if (!in.ok() || names_size < 0 || flag_count < 0 || number_count < 0 || string_count < 0 || table_size < 0) {
    return std::nullopt;
  }
  in.Values(static_cast<size_t>(names_size), 1);
  entry.flags_ = {in.Values(static_cast<size_t>(flag_count), 1), static_cast<size_t>(flag_count)};
  in.Align();
  entry.numbers_ = {in.Values(static_cast<size_t>(number_count), number_size), static_cast<size_t>(number_count)};
  entry.strings_ = {in.Values(static_cast<size_t>(string_count), 2), static_cast<size_t>(string_count)};
  entry.table_ = {in.Values(static_cast<size_t>(table_size), 1), static_cast<size_t>(table_size)};
  if (!in.ok()) return std::nullopt;

  // The extended part, where there is one: capabilities that carry their own names. One the reader cannot follow
  // leaves the standard part as it is.
  in.Align();
  if (in.AtEnd()) return entry;
  const int extended_flags = in.Short();
  const int extended_numbers = in.Short();
  const int extended_strings = in.Short();
  in.Short();  // the count of texts in the table: the values and the names
  const int extended_table_size = in.Short();
  if (!in.ok() || extended_flags < 0 || extended_numbers < 0 || extended_strings < 0 || extended_table_size < 0) {
    return entry;
  }
  const auto flag_total = static_cast<size_t>(extended_flags);
  const auto number_total = static_cast<size_t>(extended_numbers);
  const auto string_total = static_cast<size_t>(extended_strings);
  const size_t flags_at = in.Values(flag_total, 1);
  in.Align();
  const size_t numbers_at = in.Values(number_total, number_size);
  const size_t values_at = in.Values(string_total, 2);
  const size_t names = flag_total + number_total + string_total;
  const size_t names_at = in.Values(names, 2);
  const size_t table_bytes = static_cast<size_t>(extended_table_size);
  const size_t table_at = in.Values(table_bytes, 1);
  if (!in.ok()) return entry;
  const std::string_view all = entry.bytes_;
  // The values come first in the table, then the names, whose offsets count from the end of the last value.
  std::vector<Extended> extended(names);
  size_t names_start = 0;
  for (size_t i = 0; i < names; ++i) {
    Extended& capability = extended[i];
    if (i < flag_total) {
      capability.kind = Kind::kFlag;
      capability.value = all[flags_at + i] == 1 ? 1 : 0;
    } else if (i < flag_total + number_total) {
      capability.kind = Kind::kNumber;
      capability.value = Integer(all, numbers_at + number_size * (i - flag_total), number_size);
    } else {
      capability.kind = Kind::kString;
      capability.value = Integer(all, values_at + 2 * (i - flag_total - number_total), 2);
      if (const std::optional<std::string_view> text = TextAt(all, table_at, table_bytes, capability.value)) {
        names_start = std::max(names_start, static_cast<size_t>(capability.value) + text->size() + 1);
      } else {
        capability.value = -1;
      }
    }
  }
  if (names_start > table_bytes) return entry;
  for (size_t i = 0; i < names; ++i) {
    const std::optional<std::string_view> name =
        TextAt(all, table_at + names_start, table_bytes - names_start, Integer(all, names_at + 2 * i, 2));
    if (!name) return entry;
    extended[i].name_at = static_cast<size_t>(name->data() - all.data());
    extended[i].name_length = name->size();
  }
  entry.extended_ = std::move(extended);
  entry.extended_table_ = {table_at, table_bytes};
  return entry;
}

std::optional<TerminfoEntry> TerminfoEntry::Find(std::string_view name, const std::vector<std::string>& folders) {
  // A name is one file's name: never a path, never a folder of its own.
  if (name.empty() || name.size() > 255 || name.front() == '.' || name.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  // The letter's folders first, in every place, as the system's terminfo library reads them; the hexadecimal
  // ones (a case-insensitive system's) only where none has the entry.
  for (const bool hexadecimal : {false, true}) {
    const std::string letter = LetterFolder(name.front(), hexadecimal);
    for (const std::string& folder : folders) {
      std::string path = folder;
      path.append("/").append(letter).append("/").append(name);
      std::optional<std::string> bytes = ReadFile(path);
      if (!bytes) continue;
      // A file there that is no entry is passed over: a later folder may hold the real one.
      if (std::optional<TerminfoEntry> entry = Parse(std::move(*bytes))) return entry;
    }
  }
  return std::nullopt;
}

const TerminfoEntry::Extended* TerminfoEntry::FindExtended(std::string_view name, Kind kind) const {
  for (const Extended& capability : extended_) {
    if (capability.kind == kind &&
        std::string_view(bytes_).substr(capability.name_at, capability.name_length) == name) {
      return &capability;
    }
  }
  return nullptr;
}

std::optional<std::string> TerminfoEntry::String(std::string_view name) const {
  const int index = IndexOf(kStringNames, name);
  std::optional<std::string_view> text;
  if (index >= 0 && static_cast<size_t>(index) < strings_.count) {
    const int offset = Integer(bytes_, strings_.at + 2 * static_cast<size_t>(index), 2);
    text = TextAt(bytes_, table_.at, table_.count, offset);
  } else if (const Extended* capability = index < 0 ? FindExtended(name, Kind::kString) : nullptr) {
    text = TextAt(bytes_, extended_table_.at, extended_table_.count, capability->value);
  }
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

int TerminfoEntry::Number(std::string_view name) const {
  const int index = IndexOf(kNumberNames, name);
  const size_t size = wide_ ? 4 : 2;
  int value = -1;
  if (index >= 0 && static_cast<size_t>(index) < numbers_.count) {
    value = Integer(bytes_, numbers_.at + size * static_cast<size_t>(index), size);
  } else if (const Extended* capability = index < 0 ? FindExtended(name, Kind::kNumber) : nullptr) {
    value = capability->value;
  }
  return std::max(-1, value);  // -2, cancelled, is absent as well
}

bool TerminfoEntry::Flag(std::string_view name) const {
  const int index = IndexOf(kFlagNames, name);
  if (index >= 0)
    return static_cast<size_t>(index) < flags_.count && bytes_[flags_.at + static_cast<size_t>(index)] == 1;
  const Extended* capability = FindExtended(name, Kind::kFlag);
  return capability != nullptr && capability->value == 1;
}

}  // namespace kit
