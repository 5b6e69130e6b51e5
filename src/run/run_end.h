#pragma once
// The end of a run: the time-up notice, the commentary or the score, and the final screen.

#include <string>
#include <vector>

#include "run/run_state.h"

namespace kit {

/// Shows the outcome of the run and holds the final screen until Alt+X or Alt+N is confirmed; LastKey is then
/// the Yes value, or '1' for another test. Closes the test file.
void FinishTest(RunState& run);

/// Shows a commentary of up to 13 lines centred in its window.
void ShowCentredCommentary(RunState& run, const std::vector<std::string>& lines);

/// Shows a longer commentary 13 lines at a time until Alt+X or Alt+N is confirmed.
void PageCommentary(RunState& run, const std::vector<std::string>& lines);

/// The score window, "rezult.txt" and the tune; a notice below the window when the file could not be written.
void ShowScore(RunState& run);

/// Holds the result screen until Alt+X or Alt+N is confirmed.
void HoldFinalScreen(RunState& run);

}  // namespace kit
