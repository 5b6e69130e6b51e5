#pragma once
// tstcheck: checks test files before a lesson and tells the teacher what tester will make of them.

#include <ostream>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "devices/file_system.h"

namespace kit {

/// Exit codes of tstcheck.
inline constexpr int kCheckPassed = 0;       ///< no errors (warnings may be there)
inline constexpr int kCheckFoundErrors = 1;  ///< at least one error in a file
inline constexpr int kCheckCannotRead = 2;   ///< a file could not be read, nothing to check, or a wrong option

/// What tstcheck's help depends on.
struct TstcheckSettings {
  Language language = Language::kRussian;        ///< the language of the help and of refused options
  std::string guide = "docs/teachers-guide.md";  ///< where the teachers' guide is, as the help names it
};

/// Runs tstcheck with the command-line arguments `args` (without the program name): checks the named files,
/// or with none the test files of the current directory as tester finds them, through `files`; findings and summaries
/// go to `out`, complaints about the command line to `err`. Returns the exit code.
int RunTstcheck(const std::vector<std::string>& args, FileSystem& files, std::ostream& out, std::ostream& err,
                const TstcheckSettings& settings = {});

}  // namespace kit
