// A compiled terminfo entry is read from files anyone may put in ~/.terminfo or $TERMINFO: any bytes must give
// an entry or none, and asking it for every capability the presenter reads, and for extended names, must stay
// inside the bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "posix/terminfo_entry.h"

namespace {

constexpr std::string_view kStrings[] = {
    "cbt",  "bel",  "cr",  "csr",  "clear", "el",  "ed",   "hpa",   "cup", "cud1",  "civis", "cub1", "cnorm",
    "cuf1", "cuu1", "dl1", "bold", "smcup", "ech", "sgr0", "rmcup", "il1", "dl",    "cud",   "indn", "il",
    "cub",  "cuf",  "rin", "cuu",  "rep",   "vpa", "ind",  "ri",    "ht",  "setaf", "setab", "Ss",   "Se"};
constexpr std::string_view kNumbers[] = {"it", "colors", "RGB", "U8"};
constexpr std::string_view kFlags[] = {"am", "xenl", "gn", "hc", "bce", "AX", "XT"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<kit::TerminfoEntry> entry =
      kit::TerminfoEntry::Parse(std::string(reinterpret_cast<const char*>(data), size));
  if (!entry) return 0;
  size_t seen = 0;
  for (std::string_view name : kStrings) {
    if (const std::optional<std::string> text = entry->String(name)) seen += text->size();
  }
  for (std::string_view name : kNumbers) seen += static_cast<size_t>(entry->Number(name) + 1);
  for (std::string_view name : kFlags) seen += entry->Flag(name) ? 1 : 0;
  return seen > size * 1000 ? -1 : 0;  // keeps the reads from being optimised away
}
