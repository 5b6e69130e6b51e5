// tstcheck's checks and report over any file text: nothing crashes, and the report holds no control character
// but its line ends, whatever bytes the file holds.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tstcheck/file_check.h"
#include "tstcheck/report.h"

namespace {

// A control character of the report: C0 but the line feed, DEL, or a C1 control (U+0080..U+009F in UTF-8).
bool HasControlCharacter(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) <= 0x9F) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kit::TestCheck check = kit::CheckTestText(bytes);
  std::string report;
  for (const kit::Finding& finding : check.findings) report += kit::FormatFinding("f.tst", finding);
  report += kit::FormatSummary("f.tst", check);
  if (HasControlCharacter(report)) std::abort();
  return 0;
}
