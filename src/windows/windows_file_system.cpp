#include "windows/windows_file_system.h"

#include "windows/windows_api.h"

namespace kit {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(length - 1));
  return utf8;
}

// A handle that closes itself.
struct Handle {
  HANDLE value = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE handle) : value(handle) {}
  ~Handle() {
    if (value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return value != INVALID_HANDLE_VALUE; }
};

class WindowsInputFile : public InputFile {
 public:
  explicit WindowsInputFile(HANDLE handle) : handle_(handle) {}
  long Read(char* buffer, size_t size) override {
    DWORD got = 0;
    const DWORD wanted = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!ReadFile(handle_.value, buffer, wanted, &got, nullptr)) return -1;
    return static_cast<long>(got);
  }

 private:
  Handle handle_;
};

bool WriteWhole(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::vector<FolderEntry> WindowsFileSystem::ListFiles(const std::string& folder,
                                                      const std::function<bool(std::string_view)>& wanted) {
  std::vector<FolderEntry> entries;
  std::wstring pattern = Wide(folder.empty() ? std::string(".") : folder);
  if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  const bool joined = folder.empty() || folder.back() == '\\' || folder.back() == '/';
  const std::string prefix = joined ? folder : folder + "\\";
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    // Folders and devices are not files; a link to a file counts as the file.
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) continue;
    std::string name = Utf8(found.cFileName);
    if (name.empty() || (wanted && !wanted(name))) continue;
    // Only what opens for reading is listed, as the search on Linux lists it.
    const std::string path = prefix + name;
    if (OpenForReading(path) == nullptr) continue;
    entries.push_back({std::move(name), (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

std::unique_ptr<InputFile> WindowsFileSystem::OpenForReading(const std::string& path) {
  const std::wstring name = Wide(path);
  if (name.empty()) return nullptr;
  // Others may go on writing or replacing the file while it is read.
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  auto file = std::make_unique<WindowsInputFile>(handle);
  // Only a file on a disk: never a console, a pipe or a device, which could keep a read waiting.
  if (GetFileType(handle) != FILE_TYPE_DISK) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return nullptr;
  }
  return file;
}

bool WindowsFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::wstring name = Wide(path);
  if (name.empty()) return false;
  // The new text goes to a file of its own beside the old one; only once it is whole on the disk does it take
  // the old one's name, in one step.
  const std::wstring temporary = name + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  {
    Handle file(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    if (!WriteWhole(file.value, bytes) || !FlushFileBuffers(file.value)) {
      CloseHandle(file.value);
      file.value = INVALID_HANDLE_VALUE;
      DeleteFileW(temporary.c_str());
      return false;
    }
  }
  if (!MoveFileExW(temporary.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace kit
