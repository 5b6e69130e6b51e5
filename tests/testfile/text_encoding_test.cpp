#include "testfile/text_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "support/fake_devices.h"
#include "support/test_texts.h"
#include "testfile/file_char.h"
#include "testfile/test_file_reader.h"

namespace kit {
namespace {

using testing::CapitalsLines;
using testing::Cp;
using testing::InCp866;
using testing::JoinLines;
using testing::ToWindows1251;

std::vector<std::string> AllLines(const std::string& bytes, TextEncoding* encoding = nullptr) {
  TestFileReader reader;
  reader.OpenText(bytes);
  if (encoding) *encoding = reader.Encoding();
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

// Real Russian texts of the kinds teachers write, beyond the example.
const std::vector<std::vector<std::string>>& RussianTexts() {
  static const std::vector<std::vector<std::string>> texts = {
      CapitalsLines(),
      {"~Да", "#Ответьте: да или нет?"},
      {"~ТЕСТ ПО ИСТОРИИ", "#В каком году была Куликовская битва?", "?1380", "@1", "-"},
      {"~Ёжики и ёлки", "#Сколько иголок у ежа?", "!Много", "@1", "!Мало", "@0", "-"},
      {"~Физика: «Механика» — основы", "#Что измеряется в ньютонах?", "!Сила", "@1", "-"},
      {"~Таблица", "╔══════════╗", "║ Вопросы  ║", "╚══════════╝", "#Что это?", "-"},
  };
  return texts;
}

TEST(TextEncodingTest, GenuineRussianInEachEncodingReadsTheSame) {
  struct Style {
    const char* name;
    TextEncoding encoding;
    std::string (*encode)(const std::vector<std::string>&);
  };
  const std::vector<Style> styles = {
      {"cp866 crlf", TextEncoding::kCp866,
       [](const std::vector<std::string>& t) { return JoinLines(InCp866(t), "\r\n"); }},
      {"utf-8 lf", TextEncoding::kUtf8, [](const std::vector<std::string>& t) { return JoinLines(t, "\n"); }},
      {"utf-8 bom cr lf", TextEncoding::kUtf8,
       [](const std::vector<std::string>& t) { return "\xEF\xBB\xBF" + JoinLines(t, "\r\n"); }},
      {"utf-8 cr", TextEncoding::kUtf8, [](const std::vector<std::string>& t) { return JoinLines(t, "\r"); }},
      {"windows-1251 crlf", TextEncoding::kWindows1251,
       [](const std::vector<std::string>& t) { return JoinLines(testing::InWindows1251(t), "\r\n"); }},
      {"utf-16 le crlf (Notepad)", TextEncoding::kUtf16Le,
       [](const std::vector<std::string>& t) { return testing::ToUtf16(JoinLines(t, "\r\n"), true); }},
      {"utf-16 be lf", TextEncoding::kUtf16Be,
       [](const std::vector<std::string>& t) { return testing::ToUtf16(JoinLines(t, "\n"), false); }},
  };
  for (const auto& text : RussianTexts()) {
    for (const auto& style : styles) {
      // Box drawing has no Windows-1251 form; that file is only written where it can be.
      if (style.encoding == TextEncoding::kWindows1251 && text[1].starts_with("╔")) continue;
      TextEncoding found{};
      const auto lines = AllLines(style.encode(text), &found);
      EXPECT_EQ(found, style.encoding) << style.name << ": " << text[0];
      // « » and — have no code page 866 code: the reader gives their look-alikes.
      std::vector<std::string> expected = InCp866(text);
      if (text[0].starts_with("~Физика") && style.encoding != TextEncoding::kCp866) {
        expected[0] = Cp("~Физика: \"Механика\" - основы");
      }
      EXPECT_EQ(lines, expected) << style.name << ": " << text[0];
    }
  }
}

TEST(TextEncodingTest, DetectionTable) {
  struct Case {
    const char* name;
    std::string sample;
    bool complete;
    TextEncoding expected;
  };
  const std::vector<Case> cases = {
      {"empty", "", true, TextEncoding::kCp866},
      {"ascii only", "~Test\r\nt5\r\n", true, TextEncoding::kCp866},
      {"bom alone", "\xEF\xBB\xBF", true, TextEncoding::kUtf8},
      {"bom then junk", "\xEF\xBB\xBF\xFF\xFE", true, TextEncoding::kUtf8},
      {"utf-16 le mark", "\xFF\xFE~\0", true, TextEncoding::kUtf16Le},
      {"utf-16 be mark", "\xFE\xFF\0~", true, TextEncoding::kUtf16Be},
      {"utf-16 mark alone", "\xFF\xFE", true, TextEncoding::kUtf16Le},
      {"utf-16 without a mark is not told", std::string("~\0T\0", 4), true, TextEncoding::kCp866},
      {"utf-8 letters", "Привет", true, TextEncoding::kUtf8},
      {"utf-8 cut at an incomplete sample's end", "Привет\xD0", false, TextEncoding::kUtf8},
      {"utf-8 cut at a complete file's end", "Привет\xD0", true, TextEncoding::kCp866},
      {"utf-8 overlong form is not utf-8", "\xC0\xAF\xC0\xAF", true, TextEncoding::kCp866},
      // Ambiguous bytes read as code page 866, as the format always had it.
      {"cp866 р..я only", Cp("рёт"), true, TextEncoding::kCp866},
      {"cp866 box drawing only", Cp("╔═══╗"), true, TextEncoding::kCp866},
      {"cp866 word", Cp("Привет, как дела?"), true, TextEncoding::kCp866},
      {"1251 word", ToWindows1251("Привет, как дела?"), true, TextEncoding::kWindows1251},
      {"1251 short", ToWindows1251("Тест"), true, TextEncoding::kWindows1251},
      {"1251 capitals only are ambiguous", ToWindows1251("ДА"), true, TextEncoding::kCp866},
      {"binary junk", std::string("\x01\x80\x81\x90\xF5\xF6\x00\x02", 8), true, TextEncoding::kCp866},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectEncoding(c.sample, c.complete), c.expected) << c.name;
}

// The UTF-8 rule as the format words it, character by character with DecodeUtf8: valid with a multi-byte sequence,
// where a sequence that the end of an incomplete sample cuts (as its lead byte tells) counts for nothing.
bool PlainlyUtf8(std::string_view sample, bool complete) {
  bool multi_byte = false;
  size_t pos = 0;
  while (pos < sample.size()) {
    const auto lead = static_cast<uint8_t>(sample[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    if (DecodeUtf8(sample, pos) < 0) {
      const size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
      return !complete && length > 0 && start + length > sample.size() && multi_byte;
    }
    multi_byte = true;
  }
  return multi_byte;
}

// Random samples of the pieces that decide the question (ASCII runs, letters of each UTF-8 length, overlong forms,
// surrogates, code points past U+10FFFF, stray continuations, bytes never in UTF-8), cut anywhere: the detector
// tells UTF-8 exactly where the plain rule does, for complete and incomplete samples.
TEST(TextEncodingTest, Utf8IsToldAsThePlainRuleTellsIt) {
  const std::vector<std::string> pieces = {
      "a",
      "~Test line\r\n",
      std::string(19, 'x'),
      "Ж",
      "ё",
      "€",
      "😀",
      "\xC0\xAF",
      "\xE0\x80\xAF",
      "\xED\xA0\x80",
      "\xF4\x90\x80\x80",
      "\x80",
      "\xBF",
      "\xF5",
      "\xFF",
      "\xE0\xA0\x80",
      "\xED\x9F\xBF",
      "\xF0\x90\x80\x80",
      "\xF4\x8F\xBF\xBF",
      "\xD0",
      "\xE2\x82",
  };
  std::mt19937 random(28);
  for (int round = 0; round < 20000; ++round) {
    std::string sample;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) sample += pieces[random() % pieces.size()];
    // Mostly valid text, so that the cases past the first piece are reached.
    if (random() % 2 == 0) sample = "Привет, мир. " + sample;
    sample.resize(random() % (sample.size() + 1));
    for (const bool complete : {true, false}) {
      const bool utf8 = DetectEncoding(sample, complete) == TextEncoding::kUtf8;
      ASSERT_EQ(utf8, PlainlyUtf8(sample, complete)) << ::testing::PrintToString(sample) << " complete " << complete;
    }
  }
}

// Every byte on each side of the two letter ranges, in runs long enough for the eight-at-a-time count and in the
// tail after them: the balance decides as counting one byte at a time does.
TEST(TextEncodingTest, LetterBalanceCountsEveryByteOfBothRanges) {
  std::mt19937 random(1251);
  for (int round = 0; round < 3000; ++round) {
    std::string sample(random() % 40, ' ');
    long balance = 0;
    for (char& c : sample) {
      const auto byte = static_cast<uint8_t>(0x7E + random() % 0x82);  // 0x7E..0xFF
      c = static_cast<char>(byte);
      balance += byte >= 0xF2 ? 1 : (byte >= 0x80 && byte <= 0xAF) ? -1 : 0;
    }
    if (PlainlyUtf8(sample, true) || sample.starts_with(kUtf16BeByteOrderMark) ||
        sample.starts_with(kUtf16LeByteOrderMark) || sample.starts_with(kUtf8ByteOrderMark))
      continue;
    const TextEncoding expected = balance > 0 ? TextEncoding::kWindows1251 : TextEncoding::kCp866;
    ASSERT_EQ(DetectEncoding(sample, true), expected) << ::testing::PrintToString(sample);
  }
}

TEST(TextEncodingTest, LetterBalanceCountsExactlyOverLongSamples) {
  // As many letters of each side, then one of code page 866's taken away: a count off by one anywhere, in a run of
  // 16 bytes, across the point where the tallies are summed, or in the last bytes, gives the other encoding.
  for (const size_t size : {size_t{17}, size_t{4079}, size_t{4080}, size_t{4082}, size_t{4096}, size_t{8191}}) {
    for (const size_t around : {size_t{0}, size_t{14}, size_t{16}, size_t{4078}, size_t{4080}, size_t{8188}}) {
      const size_t taken = around | 1;  // the odd places hold code page 866's letters
      if (taken >= size - size % 2) continue;
      std::string sample(size, 'x');
      for (size_t i = 0; i + 1 < size; i += 2) {
        sample[i] = '\xF5';      // у in Windows-1251
        sample[i + 1] = '\xA5';  // е in code page 866
      }
      EXPECT_EQ(DetectEncoding(sample, true), TextEncoding::kCp866) << size << " balanced";
      sample[taken] = ' ';
      EXPECT_EQ(DetectEncoding(sample, true), TextEncoding::kWindows1251) << size << " less at " << taken;
    }
  }
}

TEST(TextEncodingTest, CharactersWithoutCodeOrLookAlikeBecomePlaceholders) {
  EXPECT_EQ(AllLines("~Язык 日本 € ok\n"), (std::vector<std::string>{Cp("~Язык ") + "\xFE\xFE \xFE ok"}));
  // A broken sequence in a file otherwise UTF-8 (past the part that decides) shows as the placeholder.
  std::string text = "~Тест\n" + std::string(kEncodingSampleBytes, 'a') + "\n\xD0x\n";
  const auto lines = AllLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "\xFEx");
  // Windows-1251's one unassigned byte, and its typographic characters.
  EXPECT_EQ(AllLines(ToWindows1251("Тест тут ") + "\x98\x85\xAB\r\n"),
            (std::vector<std::string>{Cp("Тест тут ") + "\xFE...\""}));
}

TEST(TextEncodingTest, EveryWindows1251LetterHasItsCodePage866Letter) {
  for (int byte = 0xC0; byte <= 0xFF; ++byte) {
    EXPECT_EQ(FileCharToCp866(Windows1251ToUnicode(static_cast<uint8_t>(byte)), false).fit, CharFit::kItself) << byte;
  }
  EXPECT_EQ(FileCharToCp866(Windows1251ToUnicode(0xA8), false).Text(), "\xF0");  // Ё
  EXPECT_EQ(FileCharToCp866(Windows1251ToUnicode(0xB8), false).Text(), "\xF1");  // ё
  EXPECT_EQ(FileCharToCp866(Windows1251ToUnicode(0xB9), false).Text(), "\xFC");  // №
}

}  // namespace
}  // namespace kit
