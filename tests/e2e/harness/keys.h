#pragma once
// The bytes an xterm-like terminal sends for the keys the programs use.

#include <string>
#include <string_view>

namespace kit::e2e::key {

inline constexpr std::string_view kEnter = "\r";         ///< Enter (carriage return)
inline constexpr std::string_view kEsc = "\x1b";         ///< a lone Esc
inline constexpr std::string_view kBackspace = "\x7f";   ///< Backspace as most terminals send it
inline constexpr std::string_view kCtrlC = "\x03";       ///< Ctrl+C
inline constexpr std::string_view kUp = "\x1b[A";        ///< Up, normal cursor-key mode
inline constexpr std::string_view kDown = "\x1b[B";      ///< Down, normal cursor-key mode
inline constexpr std::string_view kRight = "\x1b[C";     ///< Right, normal cursor-key mode
inline constexpr std::string_view kLeft = "\x1b[D";      ///< Left, normal cursor-key mode
inline constexpr std::string_view kAppUp = "\x1bOA";     ///< Up, application cursor-key mode
inline constexpr std::string_view kAppDown = "\x1bOB";   ///< Down, application cursor-key mode
inline constexpr std::string_view kAppRight = "\x1bOC";  ///< Right, application cursor-key mode
inline constexpr std::string_view kAppLeft = "\x1bOD";   ///< Left, application cursor-key mode
inline constexpr std::string_view kHome = "\x1b[H";      ///< Home
inline constexpr std::string_view kEnd = "\x1b[F";       ///< End
inline constexpr std::string_view kPgUp = "\x1b[5~";     ///< Page Up
inline constexpr std::string_view kPgDn = "\x1b[6~";     ///< Page Down
inline constexpr std::string_view kF1 = "\x1bOP";        ///< F1
inline constexpr std::string_view kF2 = "\x1bOQ";        ///< F2

/// Alt+`letter` the way most terminals send it: Esc, then the letter (UTF-8, so Alt+ч works too).
inline std::string Alt(std::string_view letter) { return std::string(kEsc) + std::string(letter); }

/// Ctrl+`letter` (a..z): the control code 1..26.
inline std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1F)); }

}  // namespace kit::e2e::key
