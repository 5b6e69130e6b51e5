#pragma once
// The command line every program reads before it touches the terminal: --help and --version, the program's
// own options, and a one-line refusal of anything else.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

/// The language of what a program prints before its screens: the help, the version, a refused option.
enum class Language { kRussian, kEnglish };

/// The language the locale asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
/// decides; Russian when it names Russian ("ru", "ru_RU.UTF-8"), English otherwise (nullptr: not set).
Language LanguageOfLocale(const char* lc_all, const char* lc_messages, const char* lang);

/// LanguageOfLocale for this process's environment.
Language LanguageFromEnvironment();

/// The version of the kit, as the build names it ("1.0.0").
std::string_view KitVersion();

/// One option a program takes besides --help and --version.
struct OptionSpec {
  std::string name;          ///< with its dashes: "--journal", or "-o" for a one-letter option
  bool takes_value = false;  ///< given as "--journal FILE" or "--journal=FILE"
};

/// What a program tells about itself and which arguments it takes.
struct ProgramSpec {
  std::string name;                       ///< the program's name, as in its messages: "tester"
  std::string help_russian;               ///< the text of --help in Russian, UTF-8, ending in a line feed
  std::string help_english;               ///< the same in English
  std::vector<OptionSpec> options;        ///< options beyond --help and --version
  std::vector<std::string> help_aliases;  ///< other names of --help ("-h")
  bool takes_operands = false;            ///< names after the options are taken ("--" ends the options)
};

/// A command line as read.
struct CommandLine {
  /// Set when the program is to end at once with this code: 0 after --help or --version, 2 after a refusal.
  std::optional<int> exit_code;
  std::vector<std::pair<std::string, std::string>> options;  ///< the options given, in order, with their values
  std::vector<std::string> operands;                         ///< the names after the options

  /// The value of the option `name` (the last one given), or nothing when it was not given.
  std::optional<std::string> Value(std::string_view name) const;
};

/// Exit code of a refused command line.
inline constexpr int kExitWrongUsage = 2;

/// Reads `args` (without the program's name) for `program`. --help and --version are answered on `out`; an
/// unknown option, an option without its value, or a name where the program takes none gets one line on
/// `err`. Texts are in `language`.
CommandLine ReadCommandLine(const ProgramSpec& program, const std::vector<std::string>& args, Language language,
                            std::ostream& out, std::ostream& err);
/// The same, the texts for standard output and error appended to `out` and `err`: for a program that writes them
/// itself and need not set up a stream for a command line that says nothing.
CommandLine ReadCommandLine(const ProgramSpec& program, const std::vector<std::string>& args, Language language,
                            std::string& out, std::string& err);

/// The arguments of main() after the program's name.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

}  // namespace kit
