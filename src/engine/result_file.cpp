#include "engine/result_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/cp866.h"
#include "platform/write_all.h"

namespace kit {
namespace {

constexpr int kNameAttempts = 100;

// Creates a new file with a name no other file has ("rezult.txt.XXXXXX"); -1 when none could be made.
int CreateTemporaryFile(std::string& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = std::string(kResultFileName) + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    // O_EXCL: never opens what is already there, a link included. The mode is the one any new file gets.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string ResultFileText(int16_t score) {
  return std::string("Ваш итоговый балл="_cp) + std::to_string(score) + "\r\n";
}

bool WriteResultFile(int16_t score) {
  std::string temporary;
  const int fd = CreateTemporaryFile(temporary);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, ResultFileText(score));
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), kResultFileName) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace kit
