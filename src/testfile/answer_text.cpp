#include "testfile/answer_text.h"

namespace kit {

bool IsAnswerCharacter(uint8_t key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') ||
         (key >= 128 && key <= 175) || (key >= 224 && key <= 239);
}

bool AnswerCanBeTyped(std::string_view answer) {
  if (answer.size() > kMaxTypedAnswer) return false;
  for (char c : answer) {
    if (!IsAnswerCharacter(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

}  // namespace kit
