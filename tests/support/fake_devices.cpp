#include "support/fake_devices.h"

#include "base/cp866.h"

namespace kit::testing {

Keys& Keys::Key(uint8_t code) {
  bytes_.push_back(code);
  return *this;
}

Keys& Keys::Text(std::string_view cp866) {
  for (char ch : cp866) bytes_.push_back(static_cast<uint8_t>(ch));
  return *this;
}

Keys& Keys::Ext(uint8_t scan) {
  bytes_.push_back(0);
  bytes_.push_back(scan);
  return *this;
}

void ScriptedKeyboard::Push(const Keys& keys) {
  for (uint8_t byte : keys.Bytes()) pending_.push_back(byte);
}

uint8_t ScriptedKeyboard::ReadKeyByte() {
  if (pending_.empty()) throw KeysRanOut{};
  if (before_key) before_key(delivered_);
  ++delivered_;
  uint8_t byte = pending_.front();
  pending_.pop_front();
  return byte;
}

std::vector<int> RecordingSpeaker::Tones() const {
  std::vector<int> tones;
  for (const SoundEvent& event : events) {
    if (event.kind == SoundEvent::kToneOn) tones.push_back(event.value);
  }
  return tones;
}

void RecordingDisplay::Present(const uint8_t* cells, CursorState cursor_state) {
  ++present_count;
  shown.assign(cells, cells + kScreenBytes);
  cursor = cursor_state;
}

void RecordingDisplay::PrintOnNormalScreen(const uint8_t* cells, CursorState cursor_state) {
  normal_screen.assign(cells, cells + kScreenBytes);
  normal_cursor = cursor_state;
}

std::string RowText(const VideoMemory& video, int row, int first, int last, int page) {
  std::string text;
  for (int column = first; column <= last; ++column) AppendUtf8(text, Cp866Glyph(video.Char(page, column, row)));
  return text;
}

std::string TrimmedRow(const VideoMemory& video, int row, int page) {
  std::string text = RowText(video, row, 1, 80, page);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Cp(std::string_view utf8) { return Utf8ToCp866(utf8); }

}  // namespace kit::testing
