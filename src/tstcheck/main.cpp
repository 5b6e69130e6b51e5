// tstcheck: the teacher's checker of test files.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "base/command_line.h"
#include "devices/program_main.h"
#include "devices/workstation.h"
#include "tstcheck/tstcheck_program.h"

namespace {

// The path as UTF-8, as the help is written, whatever the system's own encoding of paths.
std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The teachers' guide where it was installed with the program (bin/../share/doc/... on Linux, beside the .exe in
// the Windows zip), else the one in the sources, else its name alone.
std::string GuidePath() {
  std::error_code error;
  const std::filesystem::path folder = kit::ProgramFolder();
  if (!folder.empty()) {
    const std::filesystem::path installed = (folder / KIT_GUIDE_FROM_PROGRAM).lexically_normal();
    if (std::filesystem::is_regular_file(installed, error)) return Utf8Path(installed);
  }
#ifdef KIT_GUIDE_IN_SOURCES
  if (std::filesystem::is_regular_file(KIT_GUIDE_IN_SOURCES, error)) return KIT_GUIDE_IN_SOURCES;
#endif
  return KIT_GUIDE_NAME;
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
