#include "testfile/test_file_reader.h"

#include <algorithm>

#include "testfile/text_encoding.h"
#include "base/cp866.h"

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

bool TestFileReader::Open(FileSystem& files, const std::string& path) {
  file_ = files.OpenForReading(path);
  read_failed_ = false;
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
  read_failed_ = false;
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
    size_t got = 0;
    while (got < want) {
      const long n = file_->Read(buffer_.data() + old_size + got, want - got);
      if (n < 0) {
        buffer_.resize(old_size + got);
        return false;
      }
      if (n == 0) {
        file_done_ = true;
        break;
      }
      got += static_cast<size_t>(n);
    }
    buffer_.resize(old_size + got);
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

void TestFileReader::Fail() {
  read_failed_ = true;
  ended_ = true;
  file_.reset();
  file_done_ = true;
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
      Fail();
      break;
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
  if (!ended_ && !Fill(1)) Fail();
  if (position_ >= buffer_.size() || static_cast<uint8_t>(buffer_[position_]) == kCtrlZ) ended_ = true;
  return line;
}

}  // namespace kit
