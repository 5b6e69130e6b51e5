#include "testfile/file_name.h"

#include "base/cp866.h"
#include "base/shown_text.h"

namespace kit {

std::string FileNameForScreen(std::string_view name) { return Utf8ToCp866(name, '?'); }

std::string FileNameForMessage(std::string_view name) { return ShownText(name); }

}  // namespace kit
