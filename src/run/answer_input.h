#pragma once
// The keys of the question screen: choosing an option, typing an answer, help, leaving.

#include <cstdint>

#include "run/run_state.h"
#include "testfile/answer_text.h"

namespace kit {

/// How the key loop of a question ended.
enum class KeyLoopEnd {
  kAnswered,  ///< Enter: the answer is to be scored
  kTimeUp,    ///< a key came after the deadline; the questions end
  kLeave,     ///< Alt+X or Alt+N was confirmed; LastKey holds the answer for the shell
};

/// Reads keys on the drawn question screen until the question is answered, the time is up, or leaving is
/// confirmed (then LastKey is the Yes value, or '1' for another test).
KeyLoopEnd RunKeyLoop(RunState& run);

/// One plain key in the answer field: typing, Backspace, the beeps; the field is drawn again.
void TypeIntoField(RunState& run, uint8_t key);

/// The help pop-up of a question: shown until any key, then the screen under it and the answer area come back.
void ShowQuestionHelp(RunState& run);

/// Puts the answer area back after a pop-up: key hints, window, colours and cursor of the question.
void RedrawAnswerArea(RunState& run);

}  // namespace kit
