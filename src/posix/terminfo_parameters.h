#pragma once
// terminfo's language of parameterised strings, filled in by the program itself (cursor moves, colours, the
// cursor's shape), without setting up the terminfo library.

#include <string>
#include <string_view>

namespace kit {

/// The terminfo string `format` filled in with the integer parameters `first` and `second` (%p1, %p2; %p3..%p9
/// are 0), byte for byte as the terminfo library's tiparm writes it: text, %% and %c, %d %o %x %X with printf's
/// [:]flags, width and precision, the stack (%p %P %g %' %{ } %l, arithmetic, bits, logic, comparisons), %i and
/// %? %t %e %;, and termcap's unnamed parameters. Where the library leaves a form to chance or fails, this gives a
/// defined result instead: %s writes an empty text in its width (no string parameter is passed, and no number is
/// read as one), the one overflowing division gives the wrapped quotient and 0, arithmetic wraps, a width or
/// precision is written whatever its size, and a format cut inside an operation ends there. Static variables
/// (%PA..%PZ) start at 0 each call: the library keeps them between calls, which no string the program fills in
/// relies on.
std::string FillTerminfoParameters(std::string_view format, int first, int second = 0);

}  // namespace kit
