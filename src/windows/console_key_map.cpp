#include "windows/console_key_map.h"

#include "base/cp866.h"
#include "base/key_codes.h"
#include "base/key_layout.h"

namespace kit {
namespace {

constexpr DWORD kAltKeys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD kCtrlKeys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

// The scan code the PC gives a key without a character, by its virtual key; 0 for keys it does not know.
uint8_t ExtendedScanCode(WORD virtual_key) {
  if (virtual_key >= VK_F1 && virtual_key <= VK_F10) return static_cast<uint8_t>(kScanF1 + (virtual_key - VK_F1));
  switch (virtual_key) {
    case VK_F11: return kScanF11;
    case VK_F12: return kScanF12;
    case VK_HOME: return kScanHome;
    case VK_UP: return kScanUp;
    case VK_PRIOR: return kScanPgUp;
    case VK_LEFT: return kScanLeft;
    case VK_RIGHT: return kScanRight;
    case VK_END: return kScanEnd;
    case VK_DOWN: return kScanDown;
    case VK_NEXT: return kScanPgDn;
    case VK_INSERT: return kScanIns;
    case VK_DELETE: return kScanDel;
    default: return 0;
  }
}

// Alt with a letter key: the key's own letter when the virtual key names it, else the character typed, looked up
// on the Russian layout and then the Latin one.
uint8_t AltLetterScanCode(const KEY_EVENT_RECORD& event) {
  if (event.wVirtualKeyCode >= 'A' && event.wVirtualKeyCode <= 'Z') return LetterScanCode(event.wVirtualKeyCode);
  return LayoutScanCode(event.uChar.UnicodeChar);
}

// The code page 866 code of a typed character, or -1 for none. Control codes pass as the terminal passes them;
// the glyphs of control codes (☺, ↑...) would alias Enter, Backspace or Ctrl+C and are dropped.
int CharacterCode(wchar_t ch) {
  if (ch == 0) return -1;
  if (ch == L'\n') return kKeyEnter;     // Ctrl+Enter
  if (ch == 0x7F) return kKeyBackspace;  // Ctrl+Backspace
  if (ch < 0x80) return ch;
  const int code = UnicodeToCp866(ch);
  return code >= 0x80 ? code : -1;
}

}  // namespace

void AppendKeyBytes(const KEY_EVENT_RECORD& event, std::vector<uint8_t>& keys) {
  if (!event.bKeyDown) return;
  const DWORD modifiers = event.dwControlKeyState;
  // Alt without Ctrl; Ctrl+Alt is AltGr, which types characters.
  const bool alt = (modifiers & kAltKeys) != 0 && (modifiers & kCtrlKeys) == 0;

  uint8_t bytes[2] = {0, 0};
  int count = 0;
  if (const uint8_t scan = ExtendedScanCode(event.wVirtualKeyCode); scan != 0 && event.uChar.UnicodeChar == 0) {
    bytes[1] = scan;
    count = 2;
  } else if (alt) {
    bytes[1] = AltLetterScanCode(event);
    count = bytes[1] != 0 ? 2 : 0;
  } else if (const int code = CharacterCode(event.uChar.UnicodeChar); code >= 0) {
    bytes[0] = static_cast<uint8_t>(code);
    count = 1;
  }
  const int repeats = event.wRepeatCount > 0 ? event.wRepeatCount : 1;
  for (int i = 0; i < repeats && count > 0; ++i) keys.insert(keys.end(), bytes, bytes + count);
}

}  // namespace kit
