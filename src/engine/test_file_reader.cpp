#include "engine/test_file_reader.h"

#include <algorithm>

#include "engine/file_name.h"
#include "engine/text_encoding.h"
#include "platform/cp866.h"
#include "platform/program_exit.h"

namespace kit {
namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCtrlZ = 26;
constexpr size_t kBlockBytes = 64 * 1024;
// The longest character of any encoding: a UTF-8 sequence of 4 bytes.
constexpr size_t kLongestChar = 4;

}  // namespace

TestFileReader::TestFileReader() = default;
TestFileReader::~TestFileReader() = default;

bool TestFileReader::Open(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "rb"));
  path_ = path;
  buffer_.clear();
  position_ = 0;
  file_done_ = file_ == nullptr;
  ended_ = true;
  encoding_ = TextEncoding::kCp866;
  if (!file_ || !Fill(kEncodingSampleBytes)) {
    file_.reset();
    file_done_ = true;
    return false;
  }
  const std::string_view sample = std::string_view(buffer_).substr(0, kEncodingSampleBytes);
  encoding_ = DetectEncoding(sample, file_done_ && buffer_.size() <= kEncodingSampleBytes);
  if (encoding_ == TextEncoding::kUtf8 && sample.starts_with(kUtf8ByteOrderMark)) position_ = kUtf8ByteOrderMark.size();
  ended_ = false;
  return true;
}

void TestFileReader::OpenText(std::string bytes) {
  file_.reset();
  path_.clear();
  buffer_ = std::move(bytes);
  position_ = 0;
  file_done_ = true;
  const std::string_view sample = std::string_view(buffer_).substr(0, kEncodingSampleBytes);
  encoding_ = DetectEncoding(sample, buffer_.size() <= kEncodingSampleBytes);
  if (encoding_ == TextEncoding::kUtf8 && sample.starts_with(kUtf8ByteOrderMark)) position_ = kUtf8ByteOrderMark.size();
  ended_ = false;
}

bool TestFileReader::Fill(size_t count) {
  while (!file_done_ && buffer_.size() - position_ < count) {
    buffer_.erase(0, position_);
    position_ = 0;
    const size_t want = std::max(count, kBlockBytes);
    const size_t old_size = buffer_.size();
    buffer_.resize(old_size + want);
    const size_t got = std::fread(buffer_.data() + old_size, 1, want, file_.get());
    buffer_.resize(old_size + got);
    if (got < want) {
      if (std::ferror(file_.get())) return false;
      file_done_ = true;
    }
  }
  return true;
}

int32_t TestFileReader::NextChar() {
  const auto lead = static_cast<uint8_t>(buffer_[position_]);
  switch (encoding_) {
    case TextEncoding::kCp866: ++position_; return lead;
    case TextEncoding::kWindows1251: ++position_; return Windows1251ToUnicode(lead);
    case TextEncoding::kUtf8: break;
  }
  return DecodeUtf8(buffer_, position_);
}

bool TestFileReader::AtEnd() const {
  // Fill keeps a byte ahead whenever the file has one, so the end shows without reading.
  return ended_ || position_ >= buffer_.size() || static_cast<uint8_t>(buffer_[position_]) == kCtrlZ;
}

std::string TestFileReader::ReadLine() {
  std::string line;
  for (;;) {
    if (ended_) break;
    if (!Fill(kLongestChar)) {
      RaiseRuntimeError(kErrorCannotRead, "не удаётся прочитать файл \"" + FileNameForMessage(path_) + "\"");
    }
    if (position_ >= buffer_.size()) {
      ended_ = true;
      break;
    }
    const int32_t ch = NextChar();
    if (ch == kCtrlZ) {
      ended_ = true;
      break;
    }
    if (ch == kCarriageReturn) {
      if (Fill(1) && position_ < buffer_.size() && static_cast<uint8_t>(buffer_[position_]) == kLineFeed) {
        ++position_;
      }
      break;
    }
    if (ch == kLineFeed) break;
    if (line.size() < kMaxLineLength) {
      line += static_cast<char>(encoding_ == TextEncoding::kCp866 ? static_cast<uint8_t>(ch) : FileCharToCp866(ch));
    }
  }
  if (!ended_ && !Fill(1)) {
    RaiseRuntimeError(kErrorCannotRead, "не удаётся прочитать файл \"" + FileNameForMessage(path_) + "\"");
  }
  if (position_ >= buffer_.size() || static_cast<uint8_t>(buffer_[position_]) == kCtrlZ) ended_ = true;
  return line;
}

}  // namespace kit
