#include "testfile/test_file_reader.h"

#include <algorithm>
#include <cstring>

#include "base/cp866.h"
#include "testfile/file_char.h"
#include "testfile/line_end_search.h"
#include "testfile/text_encoding.h"

namespace kit {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kCtrlZ = 26;
constexpr size_t kBlockBytes = 64 * 1024;
// The longest character of any encoding: a UTF-8 sequence of 4 bytes, a UTF-16 surrogate pair.
constexpr size_t kLongestChar = 4;
constexpr size_t kNotFound = std::string::npos;

bool IsUtf16(TextEncoding encoding) { return encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be; }

// One of the few markers a reader asks for: a loop, which beats the library's search of a string this short.
bool IsMarker(std::string_view markers, char ch) {
  for (const char marker : markers) {
    if (marker == ch) return true;
  }
  return false;
}

}  // namespace

void LineShape::NoteReplaced(int32_t ch, bool first_byte) {
  for (size_t i = 0; i < replaced_count; ++i) {
    if (replaced[i] == ch) return;
  }
  if (first_byte) {
    // Only characters that show as nothing can come before it: it goes in front of them.
    starts_replaced = true;
    std::copy_backward(replaced.begin(), replaced.begin() + std::min<size_t>(replaced_count, kMaxReplacedNamed - 1),
                       replaced.begin() + std::min<size_t>(replaced_count + 1, kMaxReplacedNamed));
    replaced[0] = ch;
    replaced_count = static_cast<uint8_t>(std::min<size_t>(replaced_count + 1, kMaxReplacedNamed));
    return;
  }
  if (replaced_count < kMaxReplacedNamed) replaced[replaced_count++] = ch;
}

TestFileReader::TestFileReader() = default;
TestFileReader::~TestFileReader() = default;

bool TestFileReader::Open(FileSystem& files, const std::string& path) {
  file_ = files.OpenForReading(path);
  read_failed_ = false;
  path_ = path;
  end_ = 0;
  position_ = 0;
  file_done_ = file_ == nullptr;
  ended_ = true;
  // The short sample first, read alone, so that a reader who wants only the first lines (the catalog) reads
  // little more; the long one only when the short one is all ASCII.
  if (!file_ || !Fill(kEncodingSampleBytes, kEncodingSampleBytes) || !Fill(EncodingSampleSize(Bytes()), kBlockBytes)) {
    file_.reset();
    file_done_ = true;
    return false;
  }
  StartText(file_done_ && end_ <= EncodingSampleSize(Bytes()));
  return true;
}

void TestFileReader::OpenText(std::string bytes) {
  file_.reset();
  read_failed_ = false;
  path_.clear();
  buffer_ = std::move(bytes);
  end_ = buffer_.size();
  position_ = 0;
  file_done_ = true;
  StartText(end_ <= EncodingSampleSize(Bytes()));
}

void TestFileReader::StartText(bool complete) {
  const std::string_view sample = Bytes().substr(0, EncodingSampleSize(Bytes()));
  encoding_ = DetectEncoding(sample, complete);
  byte_order_mark_ = false;
  if (encoding_ == TextEncoding::kUtf8 && sample.starts_with(kUtf8ByteOrderMark)) {
    position_ = kUtf8ByteOrderMark.size();
    byte_order_mark_ = true;
  } else if (IsUtf16(encoding_)) {
    position_ = kUtf16LeByteOrderMark.size();
    byte_order_mark_ = true;
  }
  line_end_ = kNotFound;
  searched_ = 0;
  shape_ = LineShape{};
  ended_ = position_ >= end_ || CtrlZNext();
}

bool TestFileReader::Refill(size_t count, size_t block) {
  while (!file_done_ && end_ - position_ < count) {
    // Drop the bytes consumed; the place NextLineEnd found moves with the rest.
    std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
    end_ -= position_;
    line_end_ = line_end_ != kNotFound && line_end_ >= position_ ? line_end_ - position_ : kNotFound;
    searched_ = searched_ > position_ ? searched_ - position_ : 0;
    position_ = 0;
    const size_t want = std::max(count, block);
    // The buffer only grows, so the room for a read is cleared once, not at every block.
    if (buffer_.size() < end_ + want) buffer_.resize(end_ + want);
    size_t got = 0;
    while (got < want) {
      const long n = file_->Read(buffer_.data() + end_ + got, want - got);
      if (n < 0) {
        end_ += got;
        return false;
      }
      if (n == 0) {
        file_done_ = true;
        break;
      }
      got += static_cast<size_t>(n);
    }
    end_ += got;
  }
  return true;
}

void TestFileReader::Fail() {
  read_failed_ = true;
  ended_ = true;
  file_.reset();
  file_done_ = true;
}

uint16_t TestFileReader::UnitAt(size_t pos) const {
  const auto first = static_cast<uint8_t>(buffer_[pos]);
  const auto second = static_cast<uint8_t>(buffer_[pos + 1]);
  return encoding_ == TextEncoding::kUtf16Le ? static_cast<uint16_t>(first | (second << 8))
                                             : static_cast<uint16_t>((first << 8) | second);
}

bool TestFileReader::CtrlZNext() const {
  if (IsUtf16(encoding_)) return end_ - position_ >= 2 && UnitAt(position_) == kCtrlZ;
  return position_ < end_ && buffer_[position_] == kCtrlZ;
}

size_t TestFileReader::SearchLineEnd() {
  const size_t from = std::max(position_, searched_);
  const size_t found = from + FindByteLineEnd(buffer_.data() + from, end_ - from);
  if (found == end_) {
    line_end_ = kNotFound;
    searched_ = end_;
    return kNotFound;
  }
  line_end_ = found;
  searched_ = found + 1;
  return found;
}

void TestFileReader::TakeChar(std::string& line, int32_t ch) {
  const bool line_start = shape_.length == 0;
  const Cp866Spelling spelling = FileCharToCp866(ch, line_start);
  if (spelling.fit != CharFit::kItself) {
    shape_.NoteReplaced(ch < 0 ? kBrokenSequence : ch, line_start && spelling.size > 0);
  }
  shape_.length += spelling.size;
  line.append(spelling.Text().substr(0, kMaxLineLength - std::min(line.size(), kMaxLineLength)));
}

void TestFileReader::TakeBytes(std::string& line, size_t stop, size_t view_end) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(buffer_.data());
  const size_t count = stop - position_;
  if (encoding_ == TextEncoding::kCp866) {
    // Code page 866 bytes are their own characters: copy what the line keeps, count the rest.
    const size_t kept = std::min(count, kMaxLineLength - std::min(line.size(), kMaxLineLength));
    line.append(buffer_.data() + position_, kept);
    shape_.length += count;
    position_ = stop;
    return;
  }
  // Everything the loop changes is a local, and the characters kept go to a local array: stores into `line`
  // could otherwise alias the members and slow every character.
  const bool windows = encoding_ == TextEncoding::kWindows1251;
  const size_t room = kMaxLineLength - std::min(line.size(), kMaxLineLength);
  char kept[kMaxLineLength];
  size_t kept_count = 0;
  size_t pos = position_;
  size_t length = 0;
  const std::string_view view(buffer_.data(), view_end);
  while (pos < stop) {
    const uint8_t lead = bytes[pos];
    int32_t ch = lead;
    if (windows) {
      ch = Windows1251ToUnicode(lead);
      ++pos;
    } else if (lead < 0x80) {
      ++pos;
    } else if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < view_end && (bytes[pos + 1] & 0xC0) == 0x80) {
      // A two-byte sequence (Cyrillic among them) decoded here; DecodeUtf8 reads it the same, only slower.
      ch = ((lead & 0x1F) << 6) | (bytes[pos + 1] & 0x3F);
      pos += 2;
    } else {
      ch = DecodeUtf8(view, pos);
    }
    if (ch >= 0 && ch < 0x80) {
      ++length;
      if (kept_count < room) kept[kept_count++] = static_cast<char>(ch);
      continue;
    }
    const bool line_start = shape_.length + length == 0;
    const Cp866Spelling spelling = FileCharToCp866(ch, line_start);
    if (spelling.fit != CharFit::kItself) {
      shape_.NoteReplaced(ch < 0 ? kBrokenSequence : ch, line_start && spelling.size > 0);
    }
    length += spelling.size;
    for (uint8_t i = 0; i < spelling.size && kept_count < room; ++i) kept[kept_count++] = spelling.bytes[i];
  }
  line.append(kept, kept_count);
  shape_.length += length;
  // A character that starts before `stop` is taken whole, even where it ends after it (the bytes kept back at a
  // block's end): the next line part starts after it, not inside it.
  position_ = pos;
}

void TestFileReader::ReadByteLine(std::string& line, const std::string_view* markers) {
  bool first = true;
  bool pass_over = false;
  for (;;) {
    if (!Fill(kLongestChar)) {
      Fail();
      return;
    }
    if (position_ >= end_) {
      ended_ = true;
      return;
    }
    const size_t stop = NextLineEnd();
    const size_t view_end = stop == kNotFound ? end_ : stop;
    if (first && markers != nullptr && position_ < view_end) {
      // The first character alone (a stop right after its first byte takes it whole), to see whether the line is
      // wanted. One that shows as nothing (a stress mark) leaves the line to be read whole.
      TakeBytes(line, position_ + 1, view_end);
      pass_over = !line.empty() && !IsMarker(*markers, line.front());
    }
    first = false;
    if (stop == kNotFound) {
      // The line goes on past the bytes read: take them, but keep the last few back while more follow, so that
      // a UTF-8 sequence cut by the block's end is decoded whole.
      const size_t keep = file_done_ ? 0 : kLongestChar - 1;
      if (pass_over) {
        position_ = std::max(position_, end_ - keep);
      } else {
        TakeBytes(line, end_ - keep, end_);
      }
      continue;
    }
    if (!pass_over) TakeBytes(line, stop, stop);
    const char end = buffer_[stop];
    position_ = stop + 1;
    if (end == kCtrlZ) {
      ended_ = true;
    } else if (end == kLineFeed) {
      shape_.end = LineEnd::kLf;
    } else {
      shape_.end = LineEnd::kCr;
      if (Fill(1) && position_ < end_ && buffer_[position_] == kLineFeed) {
        ++position_;
        shape_.end = LineEnd::kCrLf;
      }
    }
    return;
  }
}

size_t TestFileReader::NextUtf16LineEnd() const {
  return position_ +
         FindUtf16LineEnd(buffer_.data() + position_, end_ - position_, encoding_ == TextEncoding::kUtf16Be);
}

void TestFileReader::ReadUtf16Line(std::string& line, const std::string_view* markers) {
  bool first = true;
  bool pass_over = false;
  for (;;) {
    if (!Fill(kLongestChar)) {
      Fail();
      return;
    }
    if (pass_over) {
      position_ = NextUtf16LineEnd();
      // No line end among the units read, and more follow: read on.
      if (!file_done_ && end_ - position_ < kLongestChar) continue;
    }
    const size_t left = end_ - position_;
    if (left == 0) {
      ended_ = true;
      return;
    }
    if (left == 1) {  // an odd byte at the very end
      ++position_;
      if (!pass_over) TakeChar(line, -1);
      continue;
    }
    const uint16_t unit = UnitAt(position_);
    position_ += 2;
    if (unit == kCtrlZ) {
      ended_ = true;
      return;
    }
    if (unit == kLineFeed) {
      shape_.end = LineEnd::kLf;
      return;
    }
    if (unit == kCarriageReturn) {
      shape_.end = LineEnd::kCr;
      if (Fill(2) && end_ - position_ >= 2 && UnitAt(position_) == kLineFeed) {
        position_ += 2;
        shape_.end = LineEnd::kCrLf;
      }
      return;
    }
    int32_t ch = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && end_ - position_ >= 2 && UnitAt(position_) >= 0xDC00 &&
        UnitAt(position_) <= 0xDFFF) {
      ch = 0x10000 + ((unit - 0xD800) << 10) + (UnitAt(position_) - 0xDC00);
      position_ += 2;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      ch = -1;  // a surrogate without its partner
    }
    TakeChar(line, ch);
    // The first character tells whether the line is wanted; one that shows as nothing leaves it to be read whole.
    if (first && markers != nullptr) pass_over = !line.empty() && !IsMarker(*markers, line.front());
    first = false;
  }
}

std::string TestFileReader::ReadLine() { return NextLine(nullptr); }

std::string TestFileReader::ReadLineIfMarked(std::string_view markers) {
  char first = 0;
  if (PassOverLines(markers, {&first, 1}) == 1) return std::string(1, first);
  return NextLine(&markers);
}

size_t TestFileReader::PassOverLines(std::string_view markers, std::span<char> firsts) {
  if (ended_) return 0;
  LinePassStart start;
  start.bytes = buffer_.data();
  start.size = end_;
  start.pos = position_;
  start.more_follow = !file_done_;
  start.units = encoding_ == TextEncoding::kUtf16Le   ? LineUnits::kUtf16Le
                : encoding_ == TextEncoding::kUtf16Be ? LineUnits::kUtf16Be
                                                      : LineUnits::kBytes;
  // Without a line end found ahead, none lies before the place searched up to.
  if (!IsUtf16(encoding_) && line_end_ == kNotFound) start.no_end_before = searched_;
  // The first characters of the lines passed over: those that are themselves in code page 866 as they lie in the
  // file (ASCII in every encoding, any byte of a file in code page 866), none of the markers. A line end or Ctrl-Z
  // first is an empty line, read as one.
  const uint64_t high = encoding_ == TextEncoding::kCp866 ? ~uint64_t{0} : 0;
  start.leads = PassedLeads{{~uint64_t{0}, ~uint64_t{0}, high, high}};
  for (const char excluded : {kCarriageReturn, kLineFeed, kCtrlZ}) start.leads.Remove(static_cast<uint8_t>(excluded));
  for (const char marker : markers) start.leads.Remove(static_cast<uint8_t>(marker));
  const LinesPassed passed = kit::PassOverLines(start, firsts);
  if (passed.searched_to_the_end && !IsUtf16(encoding_)) {  // the next search goes on from here
    line_end_ = kNotFound;
    searched_ = end_;
  }
  if (passed.count == 0) return 0;
  position_ = passed.next;
  shape_ = LineShape{};
  shape_.length = 1;
  shape_.end = passed.last_end;
  if (passed.last_end == LineEnd::kNone) ended_ = true;  // a Ctrl-Z
  LookAhead();
  return passed.count;
}

void TestFileReader::LookAhead() {
  if (!ended_ && !Fill(kLongestChar)) Fail();
  if (position_ >= end_ || CtrlZNext()) ended_ = true;
}

std::string TestFileReader::NextLine(const std::string_view* markers) {
  std::string line;
  shape_ = LineShape{};
  if (ended_) return line;
  if (IsUtf16(encoding_)) {
    ReadUtf16Line(line, markers);
  } else {
    ReadByteLine(line, markers);
  }
  // Of a line not wanted only its first byte: a look-alike first ("...") may have given more.
  if (markers != nullptr && !line.empty() && !IsMarker(*markers, line.front())) line.resize(1);
  LookAhead();
  return line;
}

}  // namespace kit
