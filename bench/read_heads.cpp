// The catalog's reference: a plain program that lists a folder and reads the first bytes of each "*.tst" in it,
// as many as the catalog needs to tell a file's encoding and read its description. Prints the bytes read.
//
//   kit_bench_read_heads FOLDER BYTES
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const size_t bytes = static_cast<size_t>(std::atol(argv[2]));
  DIR* folder = opendir(argv[1]);
  if (folder == nullptr) return 1;
  std::vector<char> buffer(bytes);
  size_t total = 0;
  while (const dirent* entry = readdir(folder)) {
    const size_t length = std::strlen(entry->d_name);
    if (length < 4 || std::strcmp(entry->d_name + length - 4, ".tst") != 0) continue;
    const int fd = openat(dirfd(folder), entry->d_name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const ssize_t got = read(fd, buffer.data(), bytes);
    if (got > 0) total += static_cast<size_t>(got);
    close(fd);
  }
  closedir(folder);
  std::printf("%zu\n", total);
  return 0;
}
