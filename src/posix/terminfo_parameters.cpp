#include "posix/terminfo_parameters.h"

#include <algorithm>
#include <cstdint>

namespace kit {
namespace {

constexpr size_t kStackSize = 20;  // the library's stack: a value pushed onto a full one is lost
constexpr int kParameters = 9;
constexpr int kMostDigits = 10000;  // a longer width or precision is dropped with the flags, as the library does

// The evaluation stack: popping an empty one gives 0.
struct Stack {
  int values[kStackSize] = {};
  size_t size = 0;

  void Push(int value) {
    if (size < kStackSize) values[size++] = value;
  }
  int Pop() { return size > 0 ? values[--size] : 0; }
};

// The printf part of an operation, `%[[:]flags][width[.precision]]`, read as the library reads it: the flags #,
// space and (after a ':') -, then digits and one '.'; a second '.' or a number over 10000 drops the whole part.
struct PrintfPart {
  size_t end = 0;  // where the operation's letter stands (the format's size at its end)
  bool left = false;
  bool alternate = false;
  bool space = false;
  bool zeros = false;
  int width = 0;
  int precision = -1;  // none
  // The part as printf would be given it is no printf form (a flag after the width or the '.'): the C library
  // writes such a conversion as its text, and so does this.
  bool as_text = false;
  size_t start = 0;  // where the part begins, for that text
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The printf part that starts at `at`, just after a '%'.
PrintfPart ReadPrintfPart(std::string_view format, size_t at) {
  PrintfPart part;
  part.start = at;
  bool allow_minus = false;
  bool dot = false;
  bool dropped = false;
  bool past_flags = false;  // printf's order: flags, then width, then precision
  int value = 0;
  for (; at < format.size(); ++at) {
    const char c = format[at];
    if (c == 'c' || c == 'd' || c == 'o' || c == 'x' || c == 'X' || c == 's') break;
    if (c == '.') {
      if (dot) {
        dropped = true;
      } else {
        dot = true;
        part.width = value;
      }
      value = 0;
      past_flags = true;
    } else if (c == '#' || c == ' ' || (c == '-' && allow_minus)) {
      part.as_text = part.as_text || past_flags;
      if (c == '#') part.alternate = true;
      if (c == ' ') part.space = true;
      if (c == '-') part.left = true;
    } else if (c == ':') {
      allow_minus = true;
    } else if (IsDigit(c)) {
      if (c == '0' && !past_flags) {
        part.zeros = true;
      } else {
        past_flags = true;
      }
      value = std::min(value * 10 + (c - '0'), kMostDigits + 1);
      if (value > kMostDigits) dropped = true;
    } else {
      break;
    }
  }
  part.end = at;
  if (dot) {
    part.precision = value;
  } else {
    part.width = value;
  }
  if (dropped) {
    const size_t end = part.end;
    part = PrintfPart{};
    part.end = end;
    part.start = end;
  }
  return part;
}

// Appends the conversion as its text, as the C library writes one that is no printf form: the part without its
// ':'s, and the letter.
void AppendAsText(std::string& out, std::string_view format, const PrintfPart& part, char letter) {
  out += '%';
  for (size_t at = part.start; at < part.end; ++at) {
    if (format[at] != ':') out += format[at];
  }
  out += letter;
}

// Appends `value` written by the conversion `letter` (d, o, x or X) with `part`'s flags, width and precision.
void AppendNumber(std::string& out, std::string_view format, const PrintfPart& part, char letter, int value) {
  if (part.as_text) {
    AppendAsText(out, format, part, letter);
    return;
  }
  const unsigned base = letter == 'o' ? 8 : letter == 'd' ? 10 : 16;
  const char* digit_set = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  uint64_t magnitude = static_cast<unsigned>(value);
  std::string_view sign;
  if (letter == 'd') {
    magnitude = value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
    sign = value < 0 ? "-" : part.space ? " " : "";
  } else if (letter != 'o' && part.alternate && value != 0) {
    sign = letter == 'X' ? "0X" : "0x";
  }
  char digits[24];
  size_t count = 0;
  for (uint64_t rest = magnitude; rest != 0; rest /= base) digits[count++] = digit_set[rest % base];
  if (magnitude == 0 && part.precision != 0) digits[count++] = '0';
  const size_t precision = part.precision > 0 ? static_cast<size_t>(part.precision) : 0;
  size_t zeros = precision > count ? precision - count : 0;
  if (letter == 'o' && part.alternate && zeros == 0 && (count == 0 || digits[count - 1] != '0')) zeros = 1;
  const size_t length = sign.size() + zeros + count;
  const size_t width = static_cast<size_t>(part.width);
  const size_t padding = width > length ? width - length : 0;
  if (padding > 0 && !part.left && !(part.zeros && part.precision < 0)) out.append(padding, ' ');
  out += sign;
  if (padding > 0 && !part.left && part.zeros && part.precision < 0) zeros += padding;
  out.append(zeros, '0');
  while (count > 0) out += digits[--count];
  if (padding > 0 && part.left) out.append(padding, ' ');
}

// Appends an empty text written by %s with `part`'s width, as the library writes a number taken as a string.
void AppendText(std::string& out, std::string_view format, const PrintfPart& part) {
  if (part.as_text) {
    AppendAsText(out, format, part, 's');
  } else {
    out.append(static_cast<size_t>(part.width), ' ');
  }
}

// Wrapping arithmetic, as the machine's int does it.
int Wrapped(int64_t value) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// How many parameters a format without %p1..%p9 takes from the stack, as termcap's strings do ("\E[%d;%dH"),
// or -1 when it names them: the library pushes that many (two at most, the last first) before it starts, so that
// the pops find them in order, and takes no more of the caller's. It counts them reading the format straight
// through, keeping a rough depth of the stack that starts at -1: an operation that pops counts a parameter while
// the depth is below 0; %d %o %x %X %c and the binary operators (which push their result back) then lower it by
// one, %s, %l, %! and %~ leave it; %p0, %g, %' and %{ } raise it; %P, %t and %i count nothing.
int TermcapParameters(std::string_view format) {
  int level = -1;
  int count = 0;
  const auto pop = [&level, &count] {
    if (level < 0 && count < 2) ++count;
  };
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') continue;
    at = ReadPrintfPart(format, at + 1).end;
    if (at >= format.size()) break;
    switch (format[at]) {
      case 's':
      case 'l':
      case '!':
      case '~': pop(); break;
      case 'p':
        ++at;
        if (at < format.size() && IsDigit(format[at])) {
          if (format[at] != '0') return -1;
          ++level;
        }
        break;
      case 'P': ++at; break;
      case 'g':
        ++at;
        ++level;
        break;
      case '\'':
        at += 2;
        ++level;
        break;
      case '{':
        while (at + 1 < format.size() && IsDigit(format[at + 1])) ++at;
        ++at;
        ++level;
        break;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
      case 'c':
      case '+':
      case '-':
      case '*':
      case '/':
      case 'm':
      case '&':
      case '|':
      case '^':
      case '=':
      case '<':
      case '>':
      case 'A':
      case 'O':
        pop();
        --level;
        break;
      default: break;
    }
  }
  return count;
}

// Where the skipped part of a condition ends: the position of the %; that closes it, or of the %e at its own
// level when `to_else`; the format's size when there is none.
size_t SkipTo(std::string_view format, size_t at, bool to_else) {
  int level = 0;
  while (at < format.size()) {
    if (format[at] == '%' && ++at < format.size()) {
      const char c = format[at];
      if (c == '?') {
        ++level;
      } else if (c == ';') {
        if (level == 0) return at;
        --level;
      } else if (c == 'e' && to_else && level == 0) {
        return at;
      }
    }
    if (at < format.size()) ++at;
  }
  return at;
}

}  // namespace

std::string FillTerminfoParameters(std::string_view format, int first, int second) {
  // The library reads a C string: it ends at a NUL.
  format = format.substr(0, format.find('\0'));
  int parameters[kParameters] = {first, second};
  int dynamic_variables[26] = {};
  int static_variables[26] = {};
  Stack stack;
  const int termcap_parameters = TermcapParameters(format);
  if (termcap_parameters >= 0) {
    for (int index = termcap_parameters; index < kParameters; ++index) parameters[index] = 0;
    for (int index = termcap_parameters - 1; index >= 0; --index) stack.Push(parameters[index]);
  }
  bool incremented = false;

  std::string out;
  out.reserve(format.size() + 8);
  const size_t size = format.size();
  size_t at = 0;
  while (at < size) {
    if (format[at] != '%') {
      out += format[at++];
      continue;
    }
    const PrintfPart part = ReadPrintfPart(format, at + 1);
    at = part.end;
    if (at >= size) break;
    const char letter = format[at];
    // The character after the letter, or a NUL at the end of the format.
    const char next = at + 1 < size ? format[at + 1] : '\0';
    switch (letter) {
      case '%': out += '%'; break;
      case 'd':
      case 'o':
      case 'x':
      case 'X': AppendNumber(out, format, part, letter, stack.Pop()); break;
      case 'c': {
        const int value = stack.Pop();
        out += value == 0 ? '\x80' : static_cast<char>(value);  // the library's stand-in for a NUL
        break;
      }
      case 's':  // a string parameter: none is passed, so an empty text is written (in its width)
        stack.Pop();
        AppendText(out, format, part);
        break;
      case 'l':  // a string parameter's length
        stack.Pop();
        stack.Push(0);
        break;
      case 'p':
        ++at;
        if (next >= '1' && next <= '9') stack.Push(parameters[next - '1']);
        break;
      case 'P':
        ++at;
        if (next >= 'A' && next <= 'Z') static_variables[next - 'A'] = stack.Pop();
        if (next >= 'a' && next <= 'z') dynamic_variables[next - 'a'] = stack.Pop();
        break;
      case 'g':
        ++at;
        if (next >= 'A' && next <= 'Z') stack.Push(static_variables[next - 'A']);
        if (next >= 'a' && next <= 'z') stack.Push(dynamic_variables[next - 'a']);
        break;
      case '\'':  // %'c': the character, and its closing quote skipped whatever it is
        stack.Push(static_cast<unsigned char>(next));
        at += 2;
        break;
      case '{': {
        int number = 0;
        while (at + 1 < size && IsDigit(format[at + 1])) number = Wrapped(int64_t{number} * 10 + (format[++at] - '0'));
        ++at;  // the closing brace, whatever stands there
        stack.Push(number);
        break;
      }
      case '+': stack.Push(Wrapped(int64_t{stack.Pop()} + stack.Pop())); break;
      case '*': stack.Push(Wrapped(int64_t{stack.Pop()} * stack.Pop())); break;
      case '&': stack.Push(stack.Pop() & stack.Pop()); break;
      case '|': stack.Push(stack.Pop() | stack.Pop()); break;
      case '^': stack.Push(stack.Pop() ^ stack.Pop()); break;
      case '-':
      case '/':
      case 'm':
      case 'A':
      case 'O':
      case '=':
      case '<':
      case '>': {
        const int y = stack.Pop();
        const int x = stack.Pop();
        int result = 0;
        if (letter == '-') result = Wrapped(int64_t{x} - y);
        // Division by zero gives 0, as in the library; INT_MIN / -1 wraps (the library's division traps there).
        if (letter == '/' && y != 0) result = Wrapped(int64_t{x} / y);
        if (letter == 'm' && y != 0) result = static_cast<int>(int64_t{x} % y);
        if (letter == 'A') result = x != 0 && y != 0;
        if (letter == 'O') result = x != 0 || y != 0;
        if (letter == '=') result = x == y;
        if (letter == '<') result = x < y;
        if (letter == '>') result = x > y;
        stack.Push(result);
        break;
      }
      case '!': stack.Push(stack.Pop() == 0); break;
      case '~': stack.Push(~stack.Pop()); break;
      case 'i':
        // The first two parameters count from 1, once a string. Where termcap's parameters were pushed before
        // the start, the library writes the new values into the stack's two bottom places as well, whatever
        // stands there now (a parameter it did not take counts from 0).
        if (!incremented) {
          incremented = true;
          parameters[0] = Wrapped(int64_t{parameters[0]} + 1);
          parameters[1] = Wrapped(int64_t{parameters[1]} + 1);
          if (termcap_parameters >= 0) {
            stack.values[0] = parameters[0];
            stack.values[1] = parameters[1];
          }
        }
        break;
      case 't':
        if (stack.Pop() == 0) at = SkipTo(format, at + 1, true);
        break;
      case 'e': at = SkipTo(format, at + 1, false); break;
      default:  // %? and %; mark places only; an unknown letter writes nothing
        break;
    }
    ++at;
  }
  // The library returns a C string: a %c that wrote a NUL ended it.
  out.resize(std::min(out.size(), out.find('\0')));
  return out;
}

}  // namespace kit
