#include "posix/decimal_template.h"

#include <algorithm>
#include <cctype>

namespace kit {
namespace {

// What the interpreter's stack holds in such a string: a parameter plus a constant, or a constant alone.
struct Value {
  int parameter = -1;  // -1: a constant
  int offset = 0;
};

}  // namespace

std::optional<DecimalTemplate> DecimalTemplate::Parse(std::string_view format) {
  DecimalTemplate result;
  std::string text;
  // The interpreter's stack: such strings push at most two values before they print one.
  constexpr size_t kDepth = 4;
  Value stack[kDepth];
  size_t depth = 0;
  bool incremented = false;  // %i: the first two parameters count from 1 from here on
  const auto pop = [&]() -> std::optional<Value> {
    if (depth == 0) return std::nullopt;
    return stack[--depth];
  };
  const auto push = [&](Value value) {
    if (depth == kDepth) return false;
    stack[depth++] = value;
    return true;
  };
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') {
      // The fixed text up to the next operator, at once.
      const size_t end = std::min(format.find('%', at), format.size());
      text.append(format.substr(at, end - at));
      at = end - 1;
      continue;
    }
    if (++at == format.size()) return std::nullopt;
    const char op = format[at];
    if (op == '%') {
      text += '%';
    } else if (op == 'i') {
      incremented = true;
    } else if (op == 'p' && at + 1 < format.size() && (format[at + 1] == '1' || format[at + 1] == '2')) {
      if (!push({format[++at] - '1', incremented ? 1 : 0})) return std::nullopt;
    } else if (op == '{') {
      int number = 0;
      size_t digits = 0;
      while (at + 1 < format.size() && std::isdigit(static_cast<unsigned char>(format[at + 1])) && digits < 6) {
        number = number * 10 + (format[++at] - '0');
        ++digits;
      }
      if (digits == 0 || at + 1 >= format.size() || format[++at] != '}') return std::nullopt;
      if (!push({-1, number})) return std::nullopt;
    } else if (op == '+' || op == '-') {
      const auto right = pop();
      const auto left = pop();
      if (!right || !left) return std::nullopt;
      if (right->parameter >= 0 && (op == '-' || left->parameter >= 0)) return std::nullopt;  // not linear in one
      const Value& parameter = right->parameter >= 0 ? *right : *left;
      const int constant = right->parameter >= 0 ? left->offset : right->offset;
      push({parameter.parameter, op == '+' ? parameter.offset + constant : parameter.offset - constant});
    } else if (op == 'd') {
      const auto value = pop();
      if (!value) return std::nullopt;
      if (value->parameter < 0) {
        text += std::to_string(value->offset);
      } else {
        result.pieces_.push_back({std::move(text), value->parameter, value->offset});
        text.clear();
      }
    } else {
      return std::nullopt;  // %c, widths, conditions, variables...: the interpreter's business
    }
  }
  result.pieces_.push_back({std::move(text), -1, 0});
  return result;
}

DecimalTemplate DecimalTemplate::WithDefaultsLeftOut() const {
  // "\E[" numbers separated by ";" and one final byte of a sequence whose every parameter defaults to 1.
  constexpr std::string_view kDefaultOneFinals = "HfABCDGdXbSTLM@";
  if (pieces_.size() < 2 || pieces_.front().text != "\x1b[" || pieces_.back().parameter >= 0) return *this;
  const std::string& last = pieces_.back().text;
  if (last.size() != 1 || kDefaultOneFinals.find(last[0]) == std::string_view::npos) return *this;
  for (size_t i = 0; i + 1 < pieces_.size(); ++i) {
    if (pieces_[i].parameter < 0 || (i > 0 && pieces_[i].text != ";")) return *this;
  }
  DecimalTemplate shortened = *this;
  shortened.defaults_left_out_ = true;
  return shortened;
}

std::optional<int> DecimalTemplate::Number(const Piece& piece, int first, int second) const {
  if (piece.parameter < 0) return std::nullopt;
  const int value = (piece.parameter == 0 ? first : second) + piece.offset;
  if (defaults_left_out_ && value == 1) return std::nullopt;
  return value;
}

namespace {

size_t DecimalDigits(int value) {
  size_t digits = value < 0 ? 2 : 1;
  for (unsigned rest = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value); rest >= 10;
       rest /= 10) {
    ++digits;
  }
  return digits;
}

}  // namespace

void DecimalTemplate::AppendTo(std::string& out, int first, int second) const {
  const size_t start = out.size();
  for (const Piece& piece : pieces_) {
    out += piece.text;
    if (const auto number = Number(piece, first, second)) out += std::to_string(*number);
  }
  if (!defaults_left_out_) return;
  // The separators of parameters left out at the end go too: "\E[5;H" is "\E[5H".
  const char final = out.back();
  size_t end = out.size() - 1;
  while (end > start + 2 && out[end - 1] == ';') --end;
  out.resize(end);
  out += final;
}

std::string DecimalTemplate::operator()(int first, int second) const {
  std::string out;
  AppendTo(out, first, second);
  return out;
}

size_t DecimalTemplate::Length(int first, int second) const {
  // Asked for every move the presenter weighs: the pieces gone through without building anything.
  size_t length = 0;
  size_t trailing_separators = 0;  // of parameters left out since the last number written
  for (const Piece& piece : pieces_) {
    length += piece.text.size();
    if (piece.text.size() == 1 && piece.text[0] == ';') ++trailing_separators;
    if (piece.parameter < 0) continue;
    const int value = (piece.parameter == 0 ? first : second) + piece.offset;
    if (defaults_left_out_ && value == 1) continue;
    length += DecimalDigits(value);
    trailing_separators = 0;
  }
  return defaults_left_out_ ? length - trailing_separators : length;
}

}  // namespace kit
