#include "posix/terminfo_parameters.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "posix/terminfo_entry.h"

// After our own headers: term.h defines its capabilities as macros of short names.
#include <curses.h>
#include <term.h>

namespace kit {
namespace {

// The parameter pairs every format is filled with: the corners of a screen, colour numbers of 8, 16 and 256
// colours, a direct colour's size, a negative number.
const std::pair<int, int> kParameterPairs[] = {{0, 0},   {1, 2},  {5, 79}, {24, 0},     {255, 7},
                                               {7, 255}, {-1, 3}, {16, 1}, {100000, 2}, {0x00AA00, 9}};

// Sets the library's static variables (%PA..%PZ) to 0: it keeps them between calls, where ours start at 0.
void ClearLibraryStatics() {
  std::string clear;
  for (char name = 'A'; name <= 'Z'; ++name) clear += std::string("%{0}%P") + name;
  tiparm(clear.c_str());
}

// The library's answer, with its statics cleared first; nine parameters passed, so that it reads none beyond.
std::string Library(const std::string& format, int first, int second) {
  ClearLibraryStatics();
  const char* filled = tiparm(format.c_str(), first, second, 0, 0, 0, 0, 0, 0, 0);
  return filled == nullptr ? std::string("(none)") : std::string(filled);
}

// A format the library fills in from integers alone: %s (with or without a width) and %l take string
// parameters, which it would read from the integers passed.
bool TakesIntegersOnly(const std::string& format) {
  static const std::regex string_operation("%[:#. 0-9-]*[sl]");
  return format.find('%') != std::string::npos && !std::regex_search(format, string_operation);
}

TEST(TerminfoParametersTest, FillsEveryStringOfEveryInstalledEntryAsTheLibraryDoes) {
  const char* saved_terminfo = std::getenv("TERMINFO");
  const std::string restore = saved_terminfo != nullptr ? saved_terminfo : "";
  std::set<std::pair<dev_t, ino_t>> seen;  // an entry has a file name for each of its names
  int entries = 0;
  int refused = 0;
  long pairs = 0;
  std::set<std::string> formats;
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) continue;
    // The library reads the entry from this folder first, whatever the others hold under the same name.
    setenv("TERMINFO", folder, 1);
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder, error)) {
      struct stat status = {};
      if (!file.is_regular_file() || stat(file.path().c_str(), &status) != 0) continue;
      if (!seen.insert({status.st_dev, status.st_ino}).second) continue;
      const std::string name = file.path().filename().string();
      const std::optional<TerminfoEntry> entry = TerminfoEntry::Find(name, {folder});
      if (!entry) continue;  // a file of the folder that is no compiled entry (a README)
      SCOPED_TRACE(file.path().string());
      // The library refuses to set up a generic entry or a printing terminal's, and the program takes them as
      // none; their strings are not reached through it here.
      if (entry->Flag("gn") || entry->Flag("hc")) {
        ++refused;
        continue;
      }
      int setup_error = 0;
      if (setupterm(const_cast<char*>(name.c_str()), -1, &setup_error) != OK) {
        ADD_FAILURE() << "the terminfo library cannot set up " << name;
        continue;
      }
      ++entries;
      // The library's own view of the entry: the standard strings, then the extended ones.
      const TERMTYPE* type = reinterpret_cast<const TERMTYPE*>(cur_term);
      const int standard = type->num_Strings - type->ext_Strings;
      for (int index = 0; index < type->num_Strings; ++index) {
        const char* value = type->Strings[index];
        if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;  // NOLINT(performance-no-int-to-ptr)
        const std::string format = value;
        if (!TakesIntegersOnly(format)) continue;
        const std::string capability =
            index < standard ? strnames[index]
                             : type->ext_Names[type->ext_Booleans + type->ext_Numbers + (index - standard)];
        formats.insert(format);
        for (const auto& [first, second] : kParameterPairs) {
          ++pairs;
          ASSERT_EQ(FillTerminfoParameters(format, first, second), Library(format, first, second))
              << name << " " << capability << " = " << format << " with " << first << ", " << second;
        }
      }
      del_curterm(cur_term);
    }
  }
  if (saved_terminfo != nullptr) {
    setenv("TERMINFO", restore.c_str(), 1);
  } else {
    unsetenv("TERMINFO");
  }
  // Debian's ncurses-base and ncurses-term install thousands of entries.
  EXPECT_GT(entries, 1000);
  EXPECT_GT(formats.size(), 500u);
  std::printf("compared %d entries (%d refused by the library), %zu distinct formats, %ld fillings\n", entries, refused,
              formats.size(), pairs);
}

// One hand-written format filled with two numbers, and what it gives. `library_too`: the terminfo library is
// asked as well; where it is not, it reads outside the string, traps or leaves the result to chance.
struct Case {
  const char* format;
  int first;
  int second;
  const char* expected;
  bool library_too = true;
};

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& one : cases) {
    SCOPED_TRACE(std::string(one.format) + " with " + std::to_string(one.first) + ", " + std::to_string(one.second));
    const std::string ours = FillTerminfoParameters(one.format, one.first, one.second);
    EXPECT_EQ(Escaped(ours), Escaped(one.expected));
    if (one.library_too) {
      EXPECT_EQ(Escaped(ours), Escaped(Library(one.format, one.first, one.second)));
    }
  }
}

TEST(TerminfoParametersTest, TextParametersAndOutput) {
  ExpectAll({
      {"plain", 1, 2, "plain"},
      {"100%% %p1%d", 7, 0, "100% 7"},
      {"\x1b[%i%p1%d;%p2%dH", 0, 79, "\x1b[1;80H"},
      {"%p2%d,%p1%d", 1, 2, "2,1"},
      {"%p3%d%p9%d", 1, 2, "00"},
      {"%p1%c%p2%c", 'A', 'z', "Az"},
      {"%p1%c|", 0, 0, "\x80|"},  // the library writes 0x80 for a NUL
      {"a%p1%cb", 256, 0, "a"},   // a byte of 0 all the same ends the string
      {"%p1%c", 321, 0, "A"},
      {"%i%i%p1%d", 1, 0, "2"},  // once a string
      {"%p1%o %p1%x %p1%X", 255, 0, "377 ff FF"},
      {"%p1%d %p1%x", -1, 0, "-1 ffffffff"},
  });
}

TEST(TerminfoParametersTest, PrintfFlagsWidthsAndPrecisions) {
  ExpectAll({
      {"%p1%5d|", 42, 0, "   42|"},
      {"%p1%05d|", 42, 0, "00042|"},
      {"%p1%:-5d|", 42, 0, "42   |"},
      {"%p1%:-05d|", 42, 0, "42   |"},
      {"%p1%-5d|", 42, 0, "5d|"},  // without the ':' the '-' subtracts (and leaves the difference)
      {"%p1%:+d", 5, 0, "d"},      // '+' is no flag: it adds
      {"%p1% d|%p2% d", 5, -5, " 5|-5"},
      {"%p1%5.3d|", 5, 0, "  005|"},
      {"%p1%.12d|", -4, 0, "-000000000004|"},
      {"%p1%.0d|%p1%.d|", 0, 0, "||"},
      {"%p1%0.3d|", 4, 0, "004|"},
      {"%p1% 05d|", -4, 0, "-0004|"},
      {"%p1%#x|%p1%#X|%p1%#o", 255, 0, "0xff|0XFF|0377"},
      {"%p1%#x|%p1%#.0o|", 0, 0, "0|0|"},
      {"%p1%#05x|", 255, 0, "0x0ff|"},
      {"%p1%:-#8.3X|", 255, 0, "0X0FF   |"},
      {"%p1%:#-5.3x|", -4, 0, "0xfffffffc|"},
      {"%p1%2.3d%p2%02x", 7, 10, "0070a"},
      {"%p1%5.2.3d|", 4, 0, "4|"},   // a second '.' drops the whole part
      {"%p1%10001d|", 4, 0, "4|"},   // as a number over 10000 does
      {"%p1%5:-d|", 4, 0, "%5-d|"},  // no printf form: written as its text
      {"%p1%3d%p1%5#x|", 4, 0, "  4%5#x|"},
      {"%p1%5c|", 65, 0, "A|"},  // a character takes no width
      {"%5%|", 0, 0, "%|"},
  });
  // A width the library overruns its buffer with is written whole.
  EXPECT_EQ(FillTerminfoParameters("%p1%10000d", 4, 0), std::string(9999, ' ') + "4");
}

TEST(TerminfoParametersTest, StackArithmeticAndVariables) {
  ExpectAll({
      {"%p1%p2%+%d %p1%p2%-%d %p1%p2%*%d %p1%p2%/%d %p1%p2%m%d", 17, 5, "22 12 85 3 2"},
      {"%p1%p2%/%d %p1%p2%m%d", 17, 0, "0 0"},  // division by zero gives 0
      {"%p1%p2%/%d %p1%p2%m%d", -17, 5, "-3 -2"},
      {"%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d", 12, 10, "8 14 6"},
      {"%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d", 3, 3, "100"},
      {"%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d", 2, 3, "010"},
      {"%p1%p2%A%d%p1%p2%O%d%p1%!%d%p1%~%d", 0, 4, "011-1"},
      {"%p1%p2%A%d%p1%p2%O%d%p1%!%d%p1%~%d", 2, 4, "110-3"},
      {"%{2147483647}%{1}%+%d", 0, 0, "-2147483648"},  // wraps
      {"%{12}%{34}%-%d", 0, 0, "-22"},
      {"%'A'%d%'%'%c", 0, 0, "65%"},
      {"%p1%Pa%p2%Pz%gz%d%ga%d%gb%d", 4, 9, "940"},
      {"%p1%PA%gA%d%gA%gA%+%d", 6, 0, "612"},
      {"%gA%d", 0, 0, "0"},  // statics start at 0 each call
      {"%P?%g?%d", 0, 0, "0"},
      {"\x1b[38;5;%p1%{8}%+%d%p1%{256}%m%d", 3, 0, "\x1b[38;5;113"},
  });
  // The one division that overflows: the library's traps; this one wraps and gives 0 as the remainder.
  EXPECT_EQ(FillTerminfoParameters("%p1%p2%/%d %p1%p2%m%d", INT_MIN, -1), "-2147483648 0");
}

TEST(TerminfoParametersTest, ConditionsNestedAndChained) {
  // The colour form of the 16-colour xterm entries, and a chain of %e's choosing one of four.
  const char* setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  const char* chain = "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%e%p1%{3}%=%tthree%eother%;.";
  ExpectAll({
      {setaf, 1, 0, "\x1b[31m"},
      {setaf, 9, 0, "\x1b[91m"},
      {setaf, 200, 0, "\x1b[38;5;200m"},
      {chain, 1, 0, "one."},
      {chain, 2, 0, "two."},
      {chain, 3, 0, "three."},
      {chain, 7, 0, "other."},
      {"%?%p1%t[%?%p2%tboth%eonly first%;]%eneither%;", 1, 1, "[both]"},
      {"%?%p1%t[%?%p2%tboth%eonly first%;]%eneither%;", 1, 0, "[only first]"},
      {"%?%p1%t[%?%p2%tboth%eonly first%;]%eneither%;", 0, 1, "neither"},
      {"%?%p1%t%?%p2%tA%;%eB%;C", 0, 1, "BC"},  // a nested condition skipped whole
      {"%?%p1%t100%%%e%%%;", 0, 0, "%"},
      {"%?%p1%tyes%;.", 0, 0, "."},
  });
}

TEST(TerminfoParametersTest, TermcapFormatsTakeTheirParametersInOrder) {
  // Without %p1..%p9 the library pushes the first parameters (at most two) by its count of the format's pops.
  ExpectAll({
      {"%d;%dH", 5, 79, "5;79H"},
      {"%d%d%d", 1, 2, "120"},
      {"%+%d", 1, 2, "3"},
      {"%{5}%d%d%d", 1, 2, "512"},
      {"%{1}%{2}%PA%d%d", 1, 2, "10"},
      {"%d%{1}%d%?%tleft%;", 1, 2, "11left"},
      {"%d%p0%d", 1, 2, "12"},
      {"%p0%d%p0%d", 1, 2, "00"},
      {"%!%{1}%d%d%?%tleft%;", 1, 2, "10left"},
      {"%!%{1}%{1}%d%d%?%tleft%;", 1, 2, "11"},
      {"%p0%d%d%d", 1, 2, "120"},
      // %i writes the counted-on values into the stack's bottom places, where the last parameter was pushed.
      {"%i%d;%dH", 5, 79, "80;6H"},
      {"%{1}%i%d%d", 1, 2, "12"},  // one parameter taken: the second counts from 0
      {"%{5}%i%d", 1, 2, "1"},     // none taken: the first counts from 0
  });
}

TEST(TerminfoParametersTest, MalformedFormatsStayInsideTheString) {
  ExpectAll({
      {"ab%", 1, 2, "ab"},
      {"%p1%2", 5, 0, ""},
      {"%p", 5, 0, ""},
      {"%p1%P", 5, 0, ""},
      {"%g", 5, 0, ""},
      {"%{12", 5, 0, ""},
      {"%{12x%d", 5, 0, "12"},  // the closing brace is skipped whatever it is
      {"%'ab%d", 0, 0, "97"},
      {"%'a", 0, 0, ""},
      {"%?%p1%tyes", 1, 0, "yes"},  // no %;
      {"%?%p1%tyes", 0, 0, ""},
      {"%?%p1%tyes%eno", 0, 0, "no"},
      {"%?%p1%tyes%eno", 1, 0, "yes"},
      {"%e%d", 1, 0, ""},
      {"%;%t%?x", 0, 0, ""},
      {"%z%p1%d", 4, 0, "4"},  // an unknown letter writes nothing
      {"%p0%d", 4, 0, "0"},
      {"%p1%d%d%d", 4, 0, "400"},  // an empty stack gives 0
      {"%{1}%{2}%{3}%{4}%{5}%{6}%{7}%{8}%{9}%{10}%{11}%{12}%{13}%{14}%{15}%{16}%{17}%{18}%{19}%{20}%{21}%d%d", 0, 0,
       "2019"},                                    // a push onto a full stack of 20 is lost
      {"%p1%s|%p1%l%d", 4, 0, "|0", false},        // no string parameter: an empty text, its length 0
      {"%{1}%5s|%{1}%:-3s|", 4, 0, "     |   |"},  // a number taken as a string, as the library takes one
  });
  // The library reads past the end of these; they stop at it.
  EXPECT_EQ(FillTerminfoParameters("x%'", 1, 2), "x");
  EXPECT_EQ(FillTerminfoParameters("x%{1}%?%t%'", 1, 2), "x");
  EXPECT_EQ(FillTerminfoParameters(std::string_view("a%p1%d\0%p2%d", 13), 1, 2), "a1");  // a C string's end
}

// Formats made at random of the language's pieces, well formed or not, filled as the library fills them. The
// pieces leave out only what the library cannot survive: a cut %', a width of 10000, %s, and division, which
// traps on INT_MIN / -1.
TEST(TerminfoParametersTest, RandomFormatsAsTheLibraryFillsThem) {
  const char* const pieces[] = {"%p1",   "%p2",  "%p3",   "%p0",  "%px",    "%d",   "%c",   "%o",  "%x",
                                "%X",    "%2d",  "%:-3d", "%03x", "%#x",    "%#o",  "%.2d", "% d", "%5.2.1d",
                                "%5:-d", "%{0}", "%{1}",  "%{7}", "%{300}", "%'a'", "%'%'", "%+",  "%-",
                                "%*",    "%&",   "%|",    "%^",   "%=",     "%<",   "%>",   "%A",  "%O",
                                "%!",    "%~",   "%i",    "%PA",  "%Pb",    "%gA",  "%gb",  "%g?", "%?",
                                "%t",    "%e",   "%;",    "%%",   "%z",     "%",    "x",    ";",   "\x1b["};
  std::mt19937 random(20261225);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(1, 16);
  for (int round = 0; round < 20000; ++round) {
    std::string format;
    for (int count = length(random); count > 0; --count) format += pieces[piece(random)];
    for (const auto& [first, second] : kParameterPairs) {
      ASSERT_EQ(Escaped(FillTerminfoParameters(format, first, second)), Escaped(Library(format, first, second)))
          << Escaped(format) << " with " << first << ", " << second;
    }
  }
}

}  // namespace
}  // namespace kit
