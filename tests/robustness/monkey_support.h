#pragma once
// Helpers shared by the two monkey tests.

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace kit::robust {

/// Bytes with control and high bytes as \xNN, for failure messages that show what was typed.
inline std::string Printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    }
  }
  return out;
}

/// The last few inputs sent, for the failure message.
class RecentInput {
 public:
  /// Remembers `chunk`, forgetting the oldest beyond 24.
  void Add(std::string_view chunk) {
    chunks_.emplace_back(Printable(chunk));
    if (chunks_.size() > 24) chunks_.pop_front();
  }
  /// The remembered inputs, oldest first, separated by " | ".
  std::string Text() const {
    std::string out;
    for (const std::string& chunk : chunks_) out += (out.empty() ? "" : " | ") + chunk;
    return out;
  }

 private:
  std::deque<std::string> chunks_;
};

}  // namespace kit::robust
