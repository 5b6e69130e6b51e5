#pragma once
// One problem that the checker found in a test file.

#include <string>
#include <vector>

namespace kit {

/// How bad a finding is.
enum class Severity {
  kError,    ///< the test will misbehave
  kWarning,  ///< the test works, perhaps not as meant
};

/// One finding: where it is and what it says.
struct Finding {
  int line = 0;                          ///< the line it is about, from 1; 0 for the file as a whole
  Severity severity = Severity::kError;  ///< error or warning
  std::string message;                   ///< the explanation, in Russian, UTF-8

  bool operator==(const Finding&) const = default;
};

/// True when any of `findings` is an error.
bool HasErrors(const std::vector<Finding>& findings);

/// Orders `findings` by line (the file's own first), keeping the order of those on one line.
void SortFindings(std::vector<Finding>& findings);

}  // namespace kit
