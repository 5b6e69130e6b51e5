#include "screen/frame.h"

namespace kit {
namespace {

struct BorderGlyphs {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

constexpr BorderGlyphs kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr BorderGlyphs kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};

void PaintShadow(Console& console, int x1, int y1, int x2, int y2) {
  VideoMemory& video = console.Video();
  const int page = console.CurrentPage();
  for (int row = y1 + 1; row <= y2 + 1 && row <= kScreenRows; ++row) {
    for (int column = x1 + 2; column <= x2 + 2 && column <= kScreenColumns; ++column) {
      video.Attr(page, column, row) = 7;
    }
  }
}

void WriteRun(Console& console, uint8_t glyph, int count) {
  for (int i = 0; i < count; ++i) console.WriteChar(glyph);
}

}  // namespace

void DrawFrame(Console& console, int x1, int y1, int x2, int y2, int text_color, int back_color, FrameStyle style,
               std::string_view title) {
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  if (style.shadow) PaintShadow(console, x1, y1, x2, y2);

  console.SetWindow(x1, y1, x2, y2);
  console.SetForeColor(text_color);
  console.SetBackColor(back_color);
  console.ClearWindow();

  const BorderGlyphs& glyphs = style.border == Border::kDouble ? kDouble : kSingle;
  console.MoveCursor(2, 1);
  WriteRun(console, glyphs.horizontal, width - 2);

  const int title_length = static_cast<int>(title.size());
  if (title_length >= 1 && title_length <= width - 2) {
    const int column = (width - title_length + 1) / 2;
    if (column >= 2) {
      console.MoveCursor(column - 1, 1);
      console.WriteChar(' ');
      console.WriteText(title);
      console.WriteChar(' ');
    } else {
      // A title of width - 2 has no room for its blanks: it fills the edge between the corners.
      console.MoveCursor(2, 1);
      console.WriteText(title);
    }
  }

  console.MoveCursor(2, height);
  WriteRun(console, glyphs.horizontal, width - 2);

  console.MoveCursor(1, 1);
  console.WriteChar(glyphs.top_left);
  console.MoveCursor(width, 1);
  console.WriteChar(glyphs.top_right);
  console.MoveCursor(1, height);
  console.WriteChar(glyphs.bottom_left);
  console.MoveCursor(width, height);
  console.PutCharAtCursor(glyphs.bottom_right);

  console.SetWindow(x1, y1 + 1, x1, y2);
  WriteRun(console, glyphs.vertical, height - 2);
  console.SetWindow(x2, y1 + 1, x2, y2);
  WriteRun(console, glyphs.vertical, height - 2);

  console.SetWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

}  // namespace kit
