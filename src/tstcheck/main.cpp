// tstcheck: the teacher's checker of test files.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "base/command_line.h"
#include "devices/program_main.h"
#include "tstcheck/tstcheck_program.h"

namespace {

// The teachers' guide installed with the program (bin/../share/doc/...), else the one in the sources.
std::string GuidePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed = (program.parent_path() / KIT_GUIDE_FROM_BINDIR).lexically_normal();
    if (std::filesystem::is_regular_file(installed, error)) return installed.string();
  }
  if (std::filesystem::is_regular_file(KIT_GUIDE_IN_SOURCES, error)) return KIT_GUIDE_IN_SOURCES;
  return "docs/teachers-guide.md";
}

}  // namespace

int main(int argc, char** argv) {
  return kit::RunTextProgram(argc, argv, [](const std::vector<std::string>& args, kit::FileSystem& files) {
    const kit::TstcheckSettings settings{kit::LanguageFromEnvironment(), GuidePath()};
    const int code = kit::RunTstcheck(args, files, std::cout, std::cerr, settings);
    std::cout.flush();
    return code;
  });
}
