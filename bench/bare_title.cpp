// The start-up's yardstick from below: a program that does nothing but write the two texts the benchmark waits
// for on the alternate screen and wait. What it takes is the pseudo-terminal harness's own share.
#include <unistd.h>

#include <cstring>

int main() {
  const char* screen = "\x1b[?1049h\x1b[H\x1b[2J\x1b[12;27HПрограмма тестирования\x1b[25;1HПродолжение";
  if (write(STDOUT_FILENO, screen, std::strlen(screen)) < 0) return 1;
  pause();
  return 0;
}
