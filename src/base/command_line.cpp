#include "base/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "base/shown_text.h"

#ifndef KIT_VERSION
#error "KIT_VERSION is set by the build from the project's version"
#endif

namespace kit {
namespace {

bool NamesRussian(std::string_view locale) {
  if (!locale.starts_with("ru")) return false;
  return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

const OptionSpec* FindOption(const ProgramSpec& program, std::string_view name) {
  const auto found =
      std::find_if(program.options.begin(), program.options.end(), [&](const OptionSpec& o) { return o.name == name; });
  return found == program.options.end() ? nullptr : &*found;
}

bool IsHelp(const ProgramSpec& program, std::string_view arg) {
  return arg == "--help" ||
         std::find(program.help_aliases.begin(), program.help_aliases.end(), arg) != program.help_aliases.end();
}

// One refusal line, and the exit code that goes with it.
CommandLine Refuse(const ProgramSpec& program, Language language, std::string& err, std::string_view russian,
                   std::string_view english) {
  if (language == Language::kRussian) {
    err.append(program.name).append(": ").append(russian).append("; справка: ").append(program.name);
    err += " --help\n";
  } else {
    err.append(program.name).append(": ").append(english).append("; see '").append(program.name);
    err += " --help'\n";
  }
  CommandLine refused;
  refused.exit_code = kExitWrongUsage;
  return refused;
}

}  // namespace

Language LanguageOfLocale(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value != nullptr && *value != '\0') return NamesRussian(value) ? Language::kRussian : Language::kEnglish;
  }
  return Language::kEnglish;
}

Language LanguageFromEnvironment() {
  return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string_view KitVersion() { return KIT_VERSION; }

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& [option, given] : options) {
    if (option == name) value = given;
  }
  return value;
}

CommandLine ReadCommandLine(const ProgramSpec& program, const std::vector<std::string>& args, Language language,
                            std::ostream& out, std::ostream& err) {
  std::string out_text;
  std::string err_text;
  CommandLine line = ReadCommandLine(program, args, language, out_text, err_text);
  out << out_text;
  err << err_text;
  return line;
}

CommandLine ReadCommandLine(const ProgramSpec& program, const std::vector<std::string>& args, Language language,
                            std::string& out, std::string& err) {
  CommandLine line;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool looks_like_option = !options_done && arg.size() > 1 && arg.front() == '-';
    if (!looks_like_option) {
      if (!program.takes_operands) {
        return Refuse(program, language, err,
                      "лишний аргумент «" + ShownText(arg) + "»: программа не принимает аргументов",
                      "unexpected argument '" + ShownText(arg) + "': the program takes none");
      }
      line.operands.push_back(arg);
      continue;
    }
    if (arg == "--" && program.takes_operands) {
      options_done = true;
      continue;
    }
    if (IsHelp(program, arg)) {
      out += language == Language::kRussian ? program.help_russian : program.help_english;
      line.exit_code = 0;
      return line;
    }
    if (arg == "--version") {
      out.append(program.name).append(" ").append(KitVersion()).append("\n");
      out += language == Language::kRussian ? "Классный комплект тестирования\n" : "Classroom testing kit\n";
      line.exit_code = 0;
      return line;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    // A one-dash option is known only when the program names it so ("-o"): "-journal" is no "--journal".
    const OptionSpec* option = FindOption(program, name);
    if (option == nullptr) {
      return Refuse(program, language, err, "неизвестный ключ «" + ShownText(arg) + "»",
                    "unknown option '" + ShownText(arg) + "'");
    }
    if (!option->takes_value) {
      if (equals != std::string::npos) {
        return Refuse(program, language, err, "ключ «" + ShownText(name) + "» не принимает значения",
                      "option '" + ShownText(name) + "' takes no value");
      }
      line.options.emplace_back(name, "");
    } else if (equals != std::string::npos) {
      line.options.emplace_back(name, arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      line.options.emplace_back(name, args[++i]);
    } else {
      return Refuse(program, language, err, "после ключа «" + ShownText(name) + "» нужно значение",
                    "option '" + ShownText(name) + "' needs a value");
    }
  }
  return line;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  if (argc <= 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace kit
