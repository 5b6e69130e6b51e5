#pragma once
// The catalog's file-name box: how wide it is and where it stands for a given name.

#include <string>

namespace kit {

/// The frame of the file-name box on row 11 to 13, and the text of its middle row.
struct FileNameBox {
  int left = 27;     ///< the frame's left column
  int right = 53;    ///< the frame's right column; the shadow takes two more
  std::string text;  ///< "Имя файла: " and the name, code page 866
};

/// The box for the name `shown` (code page 866): 27 columns, as it has always been, while the name has up to 12
/// characters; wider and centred for a longer one, up to the screen's width with the shadow on the screen. A
/// name that cannot fit even then is cut in the middle, "..." standing for what is left out.
FileNameBox LayOutFileNameBox(const std::string& shown);

}  // namespace kit
