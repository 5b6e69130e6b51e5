#pragma once
// Checks of single texts of a test file: numbers, words, accepted answers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// Why the number `rest` (what follows a "t", "@" or "^" marker) reads as 0 although something else is written
/// there, in Russian; empty when it reads as written.
std::optional<std::string> NumberProblem(std::string_view rest);

/// The words of `text` (code page 866) that the word layout cuts at 20 characters with the blank after them:
/// a word of more than 20 characters, or of 20 followed by a blank. As UTF-8.
std::vector<std::string> CutWords(std::string_view text);

/// True when splitting `text` from word slot `first_slot` on leaves words past the last slot, so they are lost.
bool DropsWords(std::string_view text, int first_slot);

/// Why the answer field cannot type the accepted answer `answer` (code page 866), in Russian; empty when it can.
std::optional<std::string> UntypableAnswer(std::string_view answer);

/// Which letter of the accepted answer `answer` (code page 866) stands in the other script, when the word mixes
/// Latin and Cyrillic letters ("латинская «M»" in "Mосква"); empty when it keeps to one.
std::optional<std::string> MixedScripts(std::string_view answer);

/// "строка", "строки" or "строк", the word for lines after the number `count`.
std::string LinesWord(int64_t count);

/// `cp866` as UTF-8 for a message: each byte as its glyph, except the control codes (0..31 and DEL), which show
/// as \xNN, so that no byte of a file can act as a terminal control code.
std::string ShownCp866(std::string_view cp866);

/// ShownCp866 of `cp866`, at most `limit` characters of it (longer texts end in "…").
std::string Excerpt(std::string_view cp866, size_t limit = 40);

/// A character of a file (Unicode) as UTF-8 for a message; the C0 and C1 controls and DEL show as \xNN.
std::string ShownCharacter(char32_t ch);

}  // namespace kit
