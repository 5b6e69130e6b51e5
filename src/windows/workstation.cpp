#include "devices/workstation.h"

#include "windows/wide_text.h"
#include "windows/windows_api.h"

namespace kit {
std::string ComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &size)) return {};
  return Utf8FromWide(name);
}

std::string LoginName() {
  // The account the program runs as, from the system (not from the environment, which the user sets).
  wchar_t name[257] = {};
  DWORD size = 257;
  if (!GetUserNameW(name, &size)) return {};
  return Utf8FromWide(name);
}

}  // namespace kit
