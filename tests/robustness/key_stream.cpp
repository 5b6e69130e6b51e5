#include "key_stream.h"

#include <array>
#include <string_view>

namespace kit::robust {
namespace {

// Every key the decoder knows, in the forms terminals send, and some it must survive.
constexpr std::string_view kSequences[] = {
    "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOB", "\x1bOC", "\x1bOD",      // arrows, both
                                                                                         // modes
    "\x1b[H", "\x1b[F", "\x1b[1~", "\x1b[4~", "\x1b[7~", "\x1b[8~", "\x1bOH", "\x1bOF",  // Home, End
    "\x1b[5~", "\x1b[6~", "\x1b[2~", "\x1b[3~",                                          // PgUp PgDn Ins Del
    "\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[11~", "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~",
    "\x1b[21~", "\x1b[23~", "\x1b[24~", "\x1b[[A", "\x1b[[E",  // F1..F12
    "\x1b[1;5A", "\x1b[1;3B", "\x1b[5;2~",                     // with modifiers
    "\x1bOM", "\x1bOp", "\x1bOy",                              // application keypad
};
constexpr std::string_view kPlain[] = {"\r", "\n", "\x7f", "\x08", "\t", "\x03", " ", ".", ",",
                                       "-",  "?",  "!",    "1",    "2",  "3",    "0", "9"};
constexpr std::string_view kCyrillic[] = {"а", "б", "в", "д", "н", "р", "я", "Ё", "ё", "Д", "Н", "Р", "Я", "ж", "ъ"};
constexpr std::string_view kGarbage[] = {
    "\xff",
    "\xc3",
    "\xe0\x80",
    "\xed\xa0\x80",
    "\xf8",
    "\xc0\xaf",
    "\x80",
    "\xfe\xfe",  // invalid UTF-8, meta bytes
    "\x1b[",
    "\x1b[999999999999~",
    "\x1b[;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;x",
    "\x1bO",
    "\x1b\x1b",
    "\x1b[<0;5;5M",
    "\x1b]0;t\x07",
    std::string_view("\0", 1),
    "\x1b\xd0",
    "\xe2\x96",  // cut sequences, mouse report, OSC
};

template <size_t N>
std::string_view Pick(std::mt19937_64& random, const std::string_view (&table)[N]) {
  return table[random() % N];
}

}  // namespace

std::string KeyStream::OneKey() {
  const unsigned roll = static_cast<unsigned>(random_() % 100);
  if (roll < 30) return std::string(Pick(random_, kSequences));
  if (roll < 50) return std::string(Pick(random_, kPlain));
  if (roll < 60) return std::string(1, static_cast<char>('a' + random_() % 26));
  if (roll < 63) return std::string(1, static_cast<char>('A' + random_() % 26));
  if (roll < 73) return std::string(Pick(random_, kCyrillic));
  if (roll < 76) return "\x1b";  // Esc alone (its own chunk only when the chunk ends here)
  if (roll < 84) {               // Alt combinations, Alt+X and Alt+N among them
    if (random_() % 3 == 0) return "\x1b" + std::string(Pick(random_, kCyrillic));
    return "\x1b" + std::string(1, static_cast<char>('a' + random_() % 26));
  }
  if (roll < 88) return std::string(1, static_cast<char>(1 + random_() % 31));  // control bytes
  return std::string(Pick(random_, kGarbage));
}

std::string KeyStream::NextChunk(int& keys) {
  const unsigned roll = static_cast<unsigned>(random_() % 100);
  if (roll < 8) {  // a burst: one key many times in one write
    const std::string key = OneKey();
    keys = 5 + static_cast<int>(random_() % 40);
    std::string out;
    for (int i = 0; i < keys; ++i) out += key;
    return out;
  }
  keys = roll < 60 ? 1 : 2 + static_cast<int>(random_() % 4);
  std::string out;
  for (int i = 0; i < keys; ++i) out += OneKey();
  return out;
}

std::string LineStream::NextLine() {
  static constexpr std::string_view kWords[] = {"abc", "7.5",   "5x", "x5", "-",  "+",   "--5", "1e3", "0x10",
                                                "$10", "слово", "Ё",  "\t", "١٢", "1,5", "+7",  "-0",  "007"};
  static constexpr std::string_view kNumbers[] = {
      "0", "1",  "2",  "10", "-10", "32767", "32768", "-32768", "-32769", "99999999999", "-99999999999999999999",
      "5", "66", "100"};
  std::string line;
  const int items = static_cast<int>(random_() % 5);
  for (int i = 0; i < items; ++i) {
    const unsigned roll = static_cast<unsigned>(random_() % 100);
    if (roll < 45) line += kNumbers[random_() % std::size(kNumbers)];
    else if (roll < 65) line += kWords[random_() % std::size(kWords)];
    // A huge number; now and then one past the 127 characters a line holds (each key beyond rings a 100 ms bell).
    else if (roll < 72) line += std::string(1 + random_() % (random_() % 40 == 0 ? 140 : 60), '9');
    else if (roll < 80) line += std::string(1 + random_() % 40, ' ');     // blanks
    else if (roll < 90) line += std::string(1 + random_() % 60, '\x7f');  // a Backspace storm
    else line += std::to_string(static_cast<int>(random_() % 2000) - 1000);
    line += random_() % 3 == 0 ? "  " : " ";
  }
  if (random_() % 10 == 0) line += std::string(random_() % 20, '\x7f') + "12";
  return line + "\r";
}

}  // namespace kit::robust
