#include "base/cp866.h"

#include <gtest/gtest.h>

#include <set>

namespace kit {
namespace {

TEST(Cp866Test, EveryCodeRoundTripsThroughItsGlyph) {
  std::set<char32_t> glyphs;
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = Cp866Glyph(static_cast<uint8_t>(code));
    EXPECT_TRUE(glyphs.insert(glyph).second) << "two codes share a glyph at " << code;
    EXPECT_EQ(UnicodeToCp866(glyph), code) << code;
    const std::string utf8 = Cp866ToUtf8(std::string(1, static_cast<char>(code)));
    EXPECT_EQ(Utf8ToCp866(utf8), std::string(1, static_cast<char>(code))) << code;
  }
  // Code 0 shows as a blank, which reads back as the space.
  EXPECT_EQ(Cp866Glyph(0), U' ');
  EXPECT_EQ(UnicodeToCp866(U' '), 0x20);
}

TEST(Cp866Test, KnownGlyphs) {
  const std::pair<uint8_t, char32_t> kGlyphs[] = {
      {0x01, U'☺'}, {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x10, U'►'}, {0x11, U'◄'}, {0x7F, U'⌂'},
      {0x80, U'А'}, {0x9F, U'Я'}, {0xA0, U'а'}, {0xAF, U'п'}, {0xB0, U'░'}, {0xC9, U'╔'}, {0xBB, U'╗'}, {0xCD, U'═'},
      {0xDB, U'█'}, {0xE0, U'р'}, {0xEF, U'я'}, {0xF0, U'Ё'}, {0xF1, U'ё'}, {0xFC, U'№'}, {0xF8, U'°'}, {'A', U'A'}};
  for (const auto& [code, glyph] : kGlyphs) EXPECT_EQ(Cp866Glyph(code), glyph) << int(code);
}

TEST(Cp866Test, TextWithoutACodeIsReplaced) {
  EXPECT_EQ(Utf8ToCp866("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp866("a\xff"
                        "b"),
            "a?b");
  EXPECT_EQ(Utf8ToCp866("Рим"), "\x90\xa8\xac");
}

}  // namespace
}  // namespace kit
