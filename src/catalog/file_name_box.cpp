#include "catalog/file_name_box.h"

#include <algorithm>

#include "base/cp866.h"
#include "screen/video_memory.h"

namespace kit {
namespace {

constexpr int kNarrowWidth = 27;  // the box of a name of up to 12 characters
constexpr int kShadowColumns = 2;
// A frame column and a blank on each side of the text.
constexpr int kEdgeColumns = 4;
// Code page 866 has no single-character ellipsis.
constexpr std::string_view kCutMark = "...";

}  // namespace

FileNameBox LayOutFileNameBox(const std::string& shown) {
  // Through a constant: clang 14 with -fsanitize=undefined crashes on a string built from the literal at once.
  constexpr std::string_view kLabel = "Имя файла: "_cp;
  const std::string label(kLabel);
  const int widest = kScreenColumns - kShadowColumns;
  const size_t room = static_cast<size_t>(widest - kEdgeColumns) - label.size();
  std::string name = shown;
  if (name.size() > room) {
    // The start and the end of a name tell it apart best; the extension stays.
    const size_t tail = (room - kCutMark.size()) / 2;
    const size_t head = room - kCutMark.size() - tail;
    name = shown.substr(0, head) + std::string(kCutMark) + shown.substr(shown.size() - tail);
  }
  FileNameBox box;
  box.text = label + name;
  const int width = std::max(kNarrowWidth, static_cast<int>(box.text.size()) + kEdgeColumns);
  box.left = std::min((kScreenColumns - width) / 2 + 1, widest - width + 1);
  box.right = box.left + width - 1;
  return box;
}

}  // namespace kit
