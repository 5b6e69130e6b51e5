// Console key events as the PC's key bytes.

#include "windows/console_key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

struct KeyCase {
  std::string name;
  WORD virtual_key;
  wchar_t ch;
  DWORD modifiers;
  std::vector<uint8_t> bytes;
};

KEY_EVENT_RECORD Press(WORD virtual_key, wchar_t ch, DWORD modifiers = 0, WORD repeats = 1) {
  KEY_EVENT_RECORD event{};
  event.bKeyDown = TRUE;
  event.wRepeatCount = repeats;
  event.wVirtualKeyCode = virtual_key;
  event.uChar.UnicodeChar = ch;
  event.dwControlKeyState = modifiers;
  return event;
}

class ConsoleKeyMap : public testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeyMap, GivesThePcKeyBytes) {
  const KeyCase& key = GetParam();
  std::vector<uint8_t> bytes;
  AppendKeyBytes(Press(key.virtual_key, key.ch, key.modifiers), bytes);
  EXPECT_EQ(bytes, key.bytes);
}

// Wine's console gives a Cyrillic letter typed at the terminal with no virtual key; Windows gives the key's own.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConsoleKeyMap,
    testing::Values(
        KeyCase{"LatinLetter", 'A', L'a', 0, {'a'}}, KeyCase{"ShiftedLetter", 'A', L'A', SHIFT_PRESSED, {'A'}},
        KeyCase{"Digit", '7', L'7', 0, {'7'}}, KeyCase{"CyrillicSmallDe", 'L', L'д', 0, {0xA4}},
        KeyCase{"CyrillicFromWine", 0, L'д', 0, {0xA4}}, KeyCase{"CyrillicCapitalYa", 'Z', L'Я', SHIFT_PRESSED, {0x9F}},
        KeyCase{"CyrillicSmallYo", 0xC0, L'ё', 0, {0xF1}}, KeyCase{"CyrillicSmallR", 'H', L'р', 0, {0xE0}},
        KeyCase{"Enter", VK_RETURN, L'\r', 0, {13}}, KeyCase{"CtrlEnter", VK_RETURN, L'\n', LEFT_CTRL_PRESSED, {13}},
        KeyCase{"Backspace", VK_BACK, L'\b', 0, {8}}, KeyCase{"CtrlBackspace", VK_BACK, 0x7F, LEFT_CTRL_PRESSED, {8}},
        KeyCase{"Esc", VK_ESCAPE, 27, 0, {27}}, KeyCase{"Tab", VK_TAB, L'\t', 0, {9}},
        KeyCase{"CtrlC", 'C', 3, LEFT_CTRL_PRESSED, {3}}, KeyCase{"Space", VK_SPACE, L' ', 0, {' '}},
        KeyCase{"F1", VK_F1, 0, 0, {0, 59}}, KeyCase{"F10", VK_F10, 0, 0, {0, 68}},
        KeyCase{"F11", VK_F11, 0, 0, {0, 133}}, KeyCase{"F12", VK_F12, 0, 0, {0, 134}},
        KeyCase{"Up", VK_UP, 0, ENHANCED_KEY, {0, 72}}, KeyCase{"Down", VK_DOWN, 0, ENHANCED_KEY, {0, 80}},
        KeyCase{"Left", VK_LEFT, 0, ENHANCED_KEY, {0, 75}}, KeyCase{"Right", VK_RIGHT, 0, ENHANCED_KEY, {0, 77}},
        KeyCase{"Home", VK_HOME, 0, 0, {0, 71}}, KeyCase{"End", VK_END, 0, 0, {0, 79}},
        KeyCase{"PgUp", VK_PRIOR, 0, 0, {0, 73}}, KeyCase{"PgDn", VK_NEXT, 0, 0, {0, 81}},
        KeyCase{"Ins", VK_INSERT, 0, 0, {0, 82}}, KeyCase{"Del", VK_DELETE, 0, 0, {0, 83}},
        KeyCase{"AltUpIsUp", VK_UP, 0, LEFT_ALT_PRESSED, {0, 72}},
        KeyCase{"NumpadDigitWithNumLock", VK_NUMPAD1, L'1', NUMLOCK_ON, {'1'}},
        KeyCase{"AltX", 'X', L'x', LEFT_ALT_PRESSED, {0, 45}},
        KeyCase{"RightAltX", 'X', L'x', RIGHT_ALT_PRESSED, {0, 45}},
        KeyCase{"AltXWithoutCharacter", 'X', 0, LEFT_ALT_PRESSED, {0, 45}},
        KeyCase{"AltNOnRussianLayout", 'N', L'т', LEFT_ALT_PRESSED, {0, 49}},
        KeyCase{"AltCheFromWine", 0, L'ч', LEFT_ALT_PRESSED, {0, 45}},
        KeyCase{"AltTeFromWine", 0, L'т', LEFT_ALT_PRESSED, {0, 49}},
        KeyCase{"AltFCapital", 'F', L'F', LEFT_ALT_PRESSED | SHIFT_PRESSED, {0, 33}},
        KeyCase{"AltDigitHasNoScanCode", '1', L'1', LEFT_ALT_PRESSED, {}},
        KeyCase{"AltGrTypesItsCharacter", 'E', L'€', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, {}},
        KeyCase{"AltGrCyrillic", 'L', L'д', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, {0xA4}},
        KeyCase{"LoneShift", VK_SHIFT, 0, SHIFT_PRESSED, {}}, KeyCase{"LoneAlt", VK_MENU, 0, LEFT_ALT_PRESSED, {}},
        KeyCase{"LoneCtrl", VK_CONTROL, 0, LEFT_CTRL_PRESSED, {}}, KeyCase{"CharacterWithoutCode", 'E', L'€', 0, {}},
        KeyCase{"GlyphOfAControlCodeIsDropped", 0, L'☺', 0, {}}, KeyCase{"BoxDrawing", 0, L'═', 0, {0xCD}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(ConsoleKeyMapEvents, AReleaseGivesNothing) {
  KEY_EVENT_RECORD event = Press('A', L'a');
  event.bKeyDown = FALSE;
  std::vector<uint8_t> bytes;
  AppendKeyBytes(event, bytes);
  EXPECT_TRUE(bytes.empty());
}

TEST(ConsoleKeyMapEvents, AHeldKeyRepeatsWholeKeys) {
  std::vector<uint8_t> bytes;
  AppendKeyBytes(Press('A', L'a', 0, 3), bytes);
  AppendKeyBytes(Press(VK_DOWN, 0, 0, 2), bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'a', 'a', 0, 80, 0, 80}));
}

}  // namespace
}  // namespace kit
