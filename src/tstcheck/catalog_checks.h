#pragma once
// What tester's list of tests makes of a file among the other test files of its folder.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/file_system.h"
#include "tstcheck/finding.h"

namespace kit {

/// A test file of a folder as the list shows it: its name and its description (code page 866; none when the
/// file has no "~" line).
using ListedTest = std::pair<std::string, std::optional<std::string>>;

/// Why tester leaves the file `name` (the last part of its path) out of its folder's list, when `listed` holds
/// the names that FindTestFiles gives there; empty when the list shows it. In Russian.
std::optional<std::string> ListingProblem(const std::string& name, const std::vector<std::string>& listed);

/// The tests of a folder as tester's list shows them, and the files that would stop it.
struct FolderList {
  std::vector<ListedTest> tests;        ///< the entries of the list, in its order
  std::vector<std::string> unreadable;  ///< names whose read fails while the list is made: tester ends there
};

/// The tests of `directory` as tester lists them: FindTestFiles and each file's first description, read as
/// tester's list reads it; a file that cannot be opened is left out, as tester leaves it out.
FolderList ListTests(FileSystem& files, const std::string& directory);

/// An error for each file of `list` whose read fails while tester makes the list, told to the teacher about the
/// checked file `name` of that folder (the whole list, and so this test, cannot be shown).
std::vector<Finding> UnreadableNeighbourFindings(const std::string& name, const FolderList& list);

/// A warning on line `line` for each other test of `listed` whose description looks the same as
/// `description` (trailing blanks do not show); `name` is the checked file's own name in the list.
std::vector<Finding> SameDescriptionFindings(const std::string& name, const std::string& description, int line,
                                             const std::vector<ListedTest>& listed);

}  // namespace kit
