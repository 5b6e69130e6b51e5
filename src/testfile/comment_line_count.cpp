#include "testfile/comment_line_count.h"

#include <cstdint>

#include "testfile/comment_layout.h"

namespace kit {

int CountCommentLines(const std::vector<std::string>& file_lines) {
  return static_cast<int>(LayOutCommentary(file_lines, SIZE_MAX).size());
}

}  // namespace kit
