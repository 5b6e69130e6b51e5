/* The start-up's yardstick: the least a full-screen program does before its first wait. It reads the bytes of a
 * first frame from the file it is given (tester's own, captured in the same benchmark run), puts the terminal in
 * raw mode, writes the frame in one write and waits for a key; then it gives the terminal back. Written in C and
 * linked statically where the C library allows, so that it starts as fast as a program can; built a second time
 * linked dynamically, to show what the dynamic loader alone adds to a start.
 *
 *   kit_bench_frame_then_wait FRAME_FILE
 */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char frame[1 << 16];
  if (argc != 2) return 2;
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  const ssize_t length = read(fd, frame, sizeof frame);
  close(fd);
  if (length <= 0) return 1;
  struct termios saved;
  struct termios raw;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
  raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  ssize_t done = 0;
  while (done < length) {
    const ssize_t put = write(STDOUT_FILENO, frame + done, (size_t)(length - done));
    if (put <= 0) break;
    done += put;
  }
  char key;
  const ssize_t got = read(STDIN_FILENO, &key, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return got == 1 ? 0 : 1;
}
