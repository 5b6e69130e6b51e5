#pragma once
// How tstcheck prints its findings and summaries: UTF-8 text for a terminal or a file.

#include <string>
#include <string_view>

#include "tstcheck/file_check.h"

namespace kit {

/// The word that marks an error in a finding line.
inline constexpr std::string_view kErrorWord = "ошибка";
/// The word that marks a warning.
inline constexpr std::string_view kWarningWord = "предупреждение";

/// One finding line: "name:line: ошибка: message", "name: ..." for the file as a whole; ends in a line feed.
std::string FormatFinding(std::string_view shown_name, const Finding& finding);

/// The summary of one checked file: encoding, line ends, description, questions, time limit, highest score,
/// commentary, counts of findings; several lines, each ending in a line feed.
std::string FormatSummary(std::string_view shown_name, const TestCheck& check);

}  // namespace kit
