// Each folder of src/ is one library; a folder includes only the folders below it. The allowed pairs are
// written here once, and every #include "folder/..." of every source is checked against them. The system's own
// headers (POSIX, Windows, the terminal's and the sound card's libraries) belong to the platform folders alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// What each folder may include besides itself. A new folder must be added here with its place in the order.
const std::map<std::string, std::set<std::string>>& AllowedUses() {
  static const std::map<std::string, std::set<std::string>> uses = {
      {"base", {}},
      {"devices", {"base"}},
      {"entry", {"base", "devices"}},
      {"posix", {"base", "devices", "entry"}},
      {"linux", {"base", "devices", "entry", "posix"}},
      {"windows", {"base", "devices", "entry"}},
      {"testfile", {"base", "devices"}},
      {"settings", {"base", "devices", "testfile"}},
      {"journal", {"base", "devices"}},
      {"live", {"base", "devices"}},
      {"screen", {"base", "devices"}},
      {"widgets", {"base", "devices", "screen", "testfile", "settings", "live"}},
      {"catalog", {"base", "devices", "screen", "testfile", "settings", "widgets", "live"}},
      {"run", {"base", "devices", "screen", "testfile", "settings", "widgets", "journal", "live"}},
      {"shell",
       {"base", "devices", "screen", "testfile", "settings", "widgets", "catalog", "run", "journal", "live", "posix",
        "linux", "windows"}},
      {"grader", {"base", "devices", "screen", "posix", "linux", "windows"}},
      {"tstcheck", {"base", "devices", "testfile", "settings", "posix", "linux", "windows"}},
      {"tstreport", {"base", "devices", "testfile", "journal", "posix", "linux", "windows"}},
      {"banks", {"base", "devices", "testfile"}},
      {"tstconvert", {"base", "devices", "testfile", "banks", "posix"}},
      {"tstprint", {"base", "devices", "testfile", "posix"}},
      {"session", {"base"}},
      {"sound", {"base", "devices", "posix"}},
      {"tstclass", {"base", "devices", "screen", "testfile", "settings", "live", "posix", "linux"}},
  };
  return uses;
}

// The folders that implement the devices on one system, the class server's session program, which exists only on
// Linux, and tester's sound program: the only ones that may include a system's headers.
const std::set<std::string> kPlatformFolders = {"posix", "linux", "windows", "session", "sound"};

// Headers of an operating system or of a library only one system has; the C and C++ standard headers are not here.
bool IsSystemHeader(const std::string& header) {
  static const std::set<std::string> kNames = {
      "unistd.h",  "fcntl.h",  "termios.h", "poll.h",    "pwd.h",        "grp.h",   "dlfcn.h",  "signal.h",
      "pty.h",     "util.h",   "libutil.h", "dirent.h",  "pthread.h",    "spawn.h", "syslog.h", "netdb.h",
      "term.h",    "curses.h", "ncurses.h", "windows.h", "shellapi.h",   "io.h",    "direct.h", "conio.h",
      "winbase.h", "wincon.h", "shlobj.h",  "lmcons.h",  "mach-o/dyld.h"};
  static const std::vector<std::string> kFolders = {"sys/",     "alsa/", "linux/",    "mach/",
                                                    "netinet/", "arpa/", "ncursesw/", "ncurses/"};
  if (kNames.count(header)) return true;
  for (const std::string& folder : kFolders) {
    if (header.rfind(folder, 0) == 0) return true;
  }
  return false;
}

// Uses of a system header outside the platform folders that are still to go, each with the reason it stays.
const std::set<std::pair<std::string, std::string>> kSystemHeadersStillOutside = {
    // tstcheck tells a folder or a device from a file with stat() until the file system can say a file's kind.
    {"tstcheck/tstcheck_program.cpp", "sys/stat.h"},
    // The line-end search picks its widest vectors from the GNU C library's record of the processor, where the
    // header is there: asking the processor itself traps under a hypervisor, and no platform folder lies below
    // testfile/ to ask instead.
    {"testfile/line_end_search.cpp", "sys/platform/x86.h"},
};

struct Include {
  std::string file;    // the including file, relative to src/
  std::string folder;  // the folder it includes from (or, for a system header, the header)
};

// Each source file under `root` (relative to it) with the lines matching `pattern`, by the pattern's first group.
std::vector<Include> IncludesOf(const std::filesystem::path& root,
                                const std::regex& pattern = std::regex(R"(^\s*#\s*include\s+"([a-z_]+)/[^"]+")")) {
  std::vector<Include> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (std::regex_search(line, match, pattern)) {
        found.push_back({std::filesystem::relative(entry.path(), root).string(), match[1]});
      }
    }
  }
  return found;
}

TEST(IncludeDirection, EveryFolderIsKnown) {
  for (const auto& entry : std::filesystem::directory_iterator(KIT_SOURCE_DIR)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(AllowedUses().count(entry.path().filename().string()))
        << "src/" << entry.path().filename().string() << " has no place in the order of folders";
  }
}

TEST(IncludeDirection, NoFolderIncludesOneAboveOrBesideIt) {
  const std::vector<Include> includes = IncludesOf(KIT_SOURCE_DIR);
  ASSERT_FALSE(includes.empty());
  for (const Include& include : includes) {
    const std::string own = include.file.substr(0, include.file.find('/'));
    if (include.folder == own) continue;
    const auto allowed = AllowedUses().find(own);
    if (allowed == AllowedUses().end()) continue;  // reported by EveryFolderIsKnown
    EXPECT_TRUE(allowed->second.count(include.folder))
        << "src/" << include.file << " includes " << include.folder << "/, which " << own << "/ may not use";
  }
}

TEST(IncludeDirection, OnlyThePlatformFoldersIncludeTheSystemsHeaders) {
  const std::vector<Include> includes = IncludesOf(KIT_SOURCE_DIR, std::regex(R"(^\s*#\s*include\s*<([^>]+)>)"));
  ASSERT_FALSE(includes.empty());
  for (const Include& include : includes) {
    const std::string own = include.file.substr(0, include.file.find('/'));
    if (kPlatformFolders.count(own) || !IsSystemHeader(include.folder)) continue;
    EXPECT_TRUE(kSystemHeadersStillOutside.count({include.file, include.folder}))
        << "src/" << include.file << " includes <" << include.folder
        << ">, a system's header: it belongs in a platform folder, behind an interface of devices/";
  }
}

TEST(IncludeDirection, SystemHeadersAreToldFromStandardOnes) {
  for (const char* header : {"unistd.h", "sys/stat.h", "windows.h", "alsa/asoundlib.h", "term.h"}) {
    EXPECT_TRUE(IsSystemHeader(header)) << header;
  }
  for (const char* header : {"cstdio", "vector", "cerrno", "gtest/gtest.h", "stdint.h"}) {
    EXPECT_FALSE(IsSystemHeader(header)) << header;
  }
}

TEST(IncludeDirection, TheAllowedUsesHaveNoCycle) {
  // Depth-first search over the allowed pairs: a folder met again on its own path closes a cycle.
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::function<bool(const std::string&)> cyclic = [&](const std::string& folder) {
    if (state[folder] == 1) return true;
    if (state[folder] == 2) return false;
    state[folder] = 1;
    const auto uses = AllowedUses().find(folder);
    if (uses != AllowedUses().end()) {
      for (const std::string& used : uses->second) {
        if (cyclic(used)) return true;
      }
    }
    state[folder] = 2;
    return false;
  };
  for (const auto& [folder, uses] : AllowedUses()) EXPECT_FALSE(cyclic(folder)) << folder;
}

}  // namespace
