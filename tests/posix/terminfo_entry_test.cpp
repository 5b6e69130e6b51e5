/*
 * Checks TerminfoEntry, the reader of compiled terminfo entries, against the ncurses library and
 * against files laid out by hand. The first test looks up real entries through both and compares
 * their capabilities one by one. The others build small folder trees to pin down the search order
 * of Find(), or hand Parse() bytes that are cut or are no entry at all. The system's own vt100,
 * linux and xterm-256color entries serve as material, so they must be installed.
 */
#include "posix/terminfo_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "harness/temp_dir.h"

// After our own headers: term.h defines its capabilities as macros of short names.
#include <curses.h>
#include <term.h>

namespace kit {
namespace {

// Every capability the presenter reads (posix/terminfo_codes.cpp), by kind.
constexpr const char* kStrings[] = {
    "cup", "setaf", "setab", "smcup", "rmcup", "clear", "ed",  "sgr0", "bold", "civis", "cnorm", "Ss",  "Se",
    "bel", "cr",    "cud1",  "cub1",  "cuf1",  "cuu1",  "cuf", "cub",  "cud",  "cuu",   "hpa",   "vpa", "ech",
    "el",  "rep",   "ht",    "cbt",   "csr",   "dl",    "il",  "dl1",  "il1",  "indn",  "rin",   "ind", "ri"};
constexpr const char* kNumbers[] = {"colors", "it"};
constexpr const char* kFlags[] = {"bce", "am", "xenl", "gn", "hc"};  // gn, hc: no entry to use

// Both layouts of the compiled entries (16-bit numbers: linux, vt100, ansi; 32-bit: the 256-colour ones), and the
// extended capabilities (Ss, Se) of tmux's and xterm's.
constexpr const char* kTerminals[] = {"xterm-256color", "screen-256color", "tmux-256color", "linux", "vt100",
                                      "ansi",           "xterm-direct",    "screen"};

TEST(TerminfoEntryTest, ReadsWhatTheTerminfoLibraryReadsFromTheRealEntries) {
  const std::vector<std::string> folders = TerminfoFolders(nullptr, nullptr, nullptr);
  for (const char* terminal : kTerminals) {
    SCOPED_TRACE(terminal);
    int error = 0;
    // With an error pointer given, setupterm returns a failure instead of printing a message and
    // ending the process.
    if (setupterm(const_cast<char*>(terminal), -1, &error) != OK) {
      ADD_FAILURE() << "terminfo has no entry " << terminal << " (Debian's ncurses-base and ncurses-term have it)";
      continue;
    }
    const std::optional<TerminfoEntry> entry = TerminfoEntry::Find(terminal, folders);
    ASSERT_TRUE(entry.has_value());
    for (const char* name : kStrings) {
      const char* theirs = tigetstr(name);
      // tigetstr has two answers for "no string": null for a capability the entry lacks, and -1
      // cast to a pointer for a name that is no string capability. Both must be an empty optional
      // on our side.
      const bool has = theirs != nullptr && theirs != reinterpret_cast<char*>(-1);  // NOLINT(performance-no-int-to-ptr)
      const std::optional<std::string> ours = entry->String(name);
      EXPECT_EQ(ours.has_value(), has) << name;
      if (has && ours) {
        EXPECT_EQ(*ours, theirs) << name;
      }
    }
    for (const char* name : kNumbers) EXPECT_EQ(entry->Number(name), tigetnum(name)) << name;
    // tigetflag gives 0 for an absent flag and -1 for a name that is no flag; comparing with 0
    // turns both into false. An absent number is -1 on both sides and needs no such step.
    for (const char* name : kFlags) EXPECT_EQ(entry->Flag(name), tigetflag(name) > 0) << name;
    // Frees the library's current terminal before the next set-up. The strings from tigetstr
    // belong to it, so they are compared before this.
    del_curterm(cur_term);
  }
  // The entries the terminfo library refuses to set up, and that the presenter takes as no entry: generic ones and
  // printing terminals'. (The library is not asked here: a refused set-up leaves its half-made terminal behind.)
  for (const char* terminal : {"unknown", "lpr", "printer"}) {
    SCOPED_TRACE(terminal);
    const std::optional<TerminfoEntry> entry = TerminfoEntry::Find(terminal, folders);
    // Find() does return these entries; turning them down is left to the caller, which can tell
    // them by gn or hc.
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->Flag("gn") || entry->Flag("hc"));
  }
}

// Gives the raw bytes of an installed entry, named with its letter folder as in "v/vt100", from
// the first folder that has it. The result is empty when none does, so callers check it before
// use.
std::string RealEntry(const char* letter_and_name) {
  for (const char* folder : {"/etc/terminfo/", "/lib/terminfo/", "/usr/share/terminfo/"}) {
    std::ifstream in(std::string(folder) + letter_and_name, std::ios::binary);
    if (in) return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return {};
}

TEST(TerminfoEntryTest, FoldersInTheSystemsOrder) {
  using Folders = std::vector<std::string>;
  const Folders standard{"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  EXPECT_EQ(TerminfoFolders(nullptr, nullptr, nullptr), standard);
  // Empty values count as unset: no empty folder and no "/.terminfo" may come of them.
  EXPECT_EQ(TerminfoFolders("", "", ""), standard);
  // The single folder comes first, then the one under the home folder, then the list, then the
  // standard ones. The empty item in "/a::/b" becomes /usr/share/terminfo, which then appears
  // twice, as duplicates are kept.
  Folders all{"/mine", "/home/u/.terminfo", "/a", "/usr/share/terminfo", "/b"};
  all.insert(all.end(), standard.begin(), standard.end());
  EXPECT_EQ(TerminfoFolders("/mine", "/home/u", "/a::/b"), all) << "an empty folder of the list is the default";
}

TEST(TerminfoEntryTest, FindsTheLetterFoldersFirstFolderFirstThenTheHexadecimalOnes) {
  const std::string vt100 = RealEntry("v/vt100");
  // The linux entry stored under vt100's name works as a marker: it has 8 colours while vt100 has
  // none (-1), so the number tells which file was read.
  const std::string linux_entry = RealEntry("l/linux");
  ASSERT_FALSE(vt100.empty());
  ASSERT_FALSE(linux_entry.empty());
  e2e::TempDir first, second;
  std::filesystem::create_directories(first.path() / "76");
  std::filesystem::create_directories(second.path() / "v");
  first.WriteFile("76/vt100", linux_entry);  // the hexadecimal folder of 'v'
  second.WriteFile("v/vt100", vt100);
  const std::string none = (first.path() / "none").string();
  // The hexadecimal folder is in an earlier place than the letter folder, yet the letter folder
  // wins: all places are tried by letter before any by hexadecimal code (0x76 is 'v'). The missing
  // folder in front is passed over.
  const std::optional<TerminfoEntry> found =
      TerminfoEntry::Find("vt100", {none, first.path().string(), second.path().string()});
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->Number("colors"), -1) << "vt100's own, from the letter's folder of a later place";
  const std::optional<TerminfoEntry> hexadecimal_only = TerminfoEntry::Find("vt100", {none, first.path().string()});
  ASSERT_TRUE(hexadecimal_only.has_value());
  EXPECT_EQ(hexadecimal_only->Number("colors"), 8) << "linux's, from the hexadecimal folder";
  // Now both places have a letter folder, and the order of the places decides.
  std::filesystem::create_directories(first.path() / "v");
  first.WriteFile("v/vt100", linux_entry);
  const std::optional<TerminfoEntry> first_folder =
      TerminfoEntry::Find("vt100", {first.path().string(), second.path().string()});
  ASSERT_TRUE(first_folder.has_value());
  EXPECT_EQ(first_folder->Number("colors"), 8) << "the first place's entry";
  EXPECT_FALSE(TerminfoEntry::Find("vt101", {first.path().string(), second.path().string()}).has_value());
  e2e::TempDir broken;
  std::filesystem::create_directories(broken.path() / "v");
  broken.WriteFile("v/vt100", "not an entry");
  const std::optional<TerminfoEntry> past_broken =
      TerminfoEntry::Find("vt100", {broken.path().string(), second.path().string()});
  ASSERT_TRUE(past_broken.has_value()) << "a file that is no entry is passed over";
  EXPECT_TRUE(past_broken->Flag("am"));
}

TEST(TerminfoEntryTest, ANameNeverReachesAnotherPath) {
  e2e::TempDir folder;
  std::filesystem::create_directories(folder.path() / "v");
  folder.WriteFile("v/vt100", RealEntry("v/vt100"));
  const std::vector<std::string> folders{(folder.path() / "x").string()};
  for (const char* name : {"../v/vt100", "..", ".", "", "v/../v/vt100"}) {
    EXPECT_FALSE(TerminfoEntry::Find(name, folders).has_value()) << name;
  }
}

TEST(TerminfoEntryTest, WhatIsNoCompiledEntryIsRefused) {
  const std::string vt100 = RealEntry("v/vt100");
  ASSERT_FALSE(vt100.empty());
  // The whole entry is accepted first, so the refusals below come from the cutting and not from
  // the entry itself.
  EXPECT_TRUE(TerminfoEntry::Parse(vt100).has_value());
  EXPECT_FALSE(TerminfoEntry::Parse("").has_value());
  EXPECT_FALSE(TerminfoEntry::Parse("# a source entry, not compiled\nvt100|dec,\n").has_value());
  // Cut anywhere inside its standard part, the entry is no entry; the reader never reads past the end.
  for (size_t length = 1; length < 64; ++length) {
    EXPECT_FALSE(TerminfoEntry::Parse(vt100.substr(0, length)).has_value()) << length;
  }
  const std::string xterm = RealEntry("x/xterm-256color");
  ASSERT_FALSE(xterm.empty());
  // Tries cuts through the last 200 bytes, where the extended capabilities lie. The odd step of 7
  // gives both even and odd lengths, so two-byte values are split as well. Either result is
  // accepted.
  for (size_t length = xterm.size() - 200; length < xterm.size(); length += 7) {
    (void)TerminfoEntry::Parse(xterm.substr(0, length));  // a cut extended part: no crash
  }
}

}  // namespace
}  // namespace kit
