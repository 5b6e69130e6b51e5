#pragma once
// The question screen: the header, the main frame, the question window and the option list or answer field.

#include <string>
#include <string_view>

#include "run/run_state.h"

namespace kit {

/// Most inside rows of the question window, so that the answer area below it keeps five rows (19 to 23).
inline constexpr int kMaxQuestionRows = 12;

/// The header's text for question `q` with `remaining` questions after it: "Вопрос N1. Осталось 2 вопроса.".
std::string QuestionHeader(int q, int remaining);

/// The inside height of the question window for `text`: a row for every 69 characters begun, more when the
/// words break early, at most kMaxQuestionRows.
int QuestionWindowRows(std::string_view text);

/// The main frame's title for a file name: the whole name when it fits between the frame's corners with a blank
/// on either side (75 characters), else its first 72 characters and "...".
std::string MainFrameTitle(std::string_view shown_name);

/// Draws the whole screen of question `q`; the active window is the answer area (list) or the field (typed).
void DrawQuestionScreen(RunState& run, int q);

/// Draws the option list into the answer area with option `highlight` on green. A list taller than the area is
/// shown a page at a time: the options are cut, in order, into pages of whole options that fit the area, and
/// the page holding the highlighted option is drawn from the area's top row after the area is cleared.
void DrawOptionList(RunState& run, int highlight);

}  // namespace kit
