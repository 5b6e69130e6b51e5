#include "widgets/key_hints.h"

#include <span>
#include <string_view>

#include "base/cp866.h"
#include "screen/status_line.h"

namespace kit {
namespace {

struct Piece {
  std::string_view text;
  bool label;  // labels in red, captions in black
};

constexpr std::string_view kF1 = " F1";
constexpr std::string_view kAltX = "Alt+X";
constexpr std::string_view kSpacedAltX = " Alt+X";
constexpr std::string_view kAltF = "Alt+F";
constexpr std::string_view kAltN = "Alt+N";
constexpr std::string_view kArrows = "\x1B\x18\x19\x1A";
constexpr std::string_view kPaging = "\x18\x19 PgUp PgDn";
constexpr std::string_view kEnterGlyph = "\x11\xC4\xD9";

constexpr Piece kCatalogHints[] = {
    {kF1, true},         {" Помощь  "_cp, false},    {kAltX, true},   {" Выход  "_cp, false},
    {kAltF, true},       {" Имя файла  "_cp, false}, {kArrows, true}, {" Выбор  "_cp, false},
    {kEnterGlyph, true}, {" Ввод  "_cp, false}};
constexpr Piece kListQuestionHints[] = {
    {kF1, true},         {" Помощь  "_cp, false},      {kAltX, true},   {" Выход  "_cp, false},
    {kAltN, true},       {" Другой тест  "_cp, false}, {kArrows, true}, {" Выбор  "_cp, false},
    {kEnterGlyph, true}, {" Ввод  "_cp, false}};
constexpr Piece kResultsHints[] = {
    {kSpacedAltX, true}, {" Выход  "_cp, false}, {kAltN, true}, {" Другой тест  "_cp, false}};
constexpr Piece kPagedResultsHints[] = {{kSpacedAltX, true}, {" Выход  "_cp, false},
                                        {kAltN, true},       {" Другой тест  "_cp, false},
                                        {kPaging, true},     {" Просмотр  "_cp, false}};
constexpr Piece kTypedQuestionHints[] = {
    {kF1, true},   {" Помощь  "_cp, false},      {kAltX, true},       {" Выход  "_cp, false},
    {kAltN, true}, {" Другой тест  "_cp, false}, {kEnterGlyph, true}, {" Ввод  "_cp, false}};
constexpr Piece kTitleHints[] = {
    {kSpacedAltX, true}, {" Выход  "_cp, false}, {kEnterGlyph, true}, {" Продолжение  "_cp, false}};

// Modes 1..6; mode 0 has no pieces.
constexpr std::span<const Piece> kModes[] = {
    {}, kCatalogHints, kListQuestionHints, kResultsHints, kPagedResultsHints, kTypedQuestionHints, kTitleHints};

}  // namespace

void ShowKeyHints(Console& console, KeyHints hints) {
  const int mode = static_cast<int>(hints);
  if (mode < 0 || mode > 6) return;
  if (hints == KeyHints::kCatalogEntry) {
    ClearStatusLine(console, StatusRow::kBottom);
    ClearStatusLine(console, StatusRow::kTop);
    return;
  }
  ClearStatusLine(console, StatusRow::kBottom);
  for (const Piece& piece : kModes[mode]) {
    console.SetForeColor(piece.label ? 4 : 0);
    console.WriteText(piece.text);
  }
}

void ShowBottomText(Console& console, std::string_view text) {
  ClearStatusLine(console, StatusRow::kBottom);
  console.SetForeColor(0);
  console.WriteText(text);
}

}  // namespace kit
