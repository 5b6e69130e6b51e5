// tester-sound: plays tester's tones on the sound card. tester starts it at the first tone, its standard input a
// socket, and sends it the samples; the sound card's library is loaded here, so that tester itself links
// statically and loads nothing.

#include <sys/stat.h>
#include <unistd.h>

#include "base/command_line.h"
#include "devices/program_main.h"
#include "devices/workstation.h"
#include "sound/alsa_player.h"
#include "sound/sound_server.h"

namespace {

kit::ProgramSpec SoundSpec() {
  kit::ProgramSpec spec;
  spec.name = "tester-sound";
  spec.help_russian =
      "Использование: tester-sound\n"
      "\n"
      "Звук tester через звуковую карту (ALSA, устройство «default»). Программу\n"
      "запускает сам tester при первой ноте мелодии; вручную её не запускают.\n"
      "\n"
      "Ключи:\n"
      "  --help     эта справка\n"
      "  --version  номер версии\n";
  spec.help_english =
      "Usage: tester-sound\n"
      "\n"
      "tester's sound on the sound card (ALSA, the \"default\" device). tester itself\n"
      "starts it at the first note of a tune; it is not run by hand.\n"
      "\n"
      "Options:\n"
      "  --help     this help\n"
      "  --version  the version\n";
  return spec;
}

// tester gives the program a socket as its standard input; anything else (a terminal, a file) is someone else.
bool StartedByTester() {
  struct stat input {};
  return fstat(STDIN_FILENO, &input) == 0 && S_ISSOCK(input.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
  const kit::CommandLine line = kit::ReadProgramCommandLine(SoundSpec, argc, argv);
  if (line.exit_code) return *line.exit_code;
  if (!StartedByTester()) {
    const bool russian = kit::UserLanguage() == kit::Language::kRussian;
    return kit::RefuseProgramStart("tester-sound", russian ? "эту программу запускает tester, вручную она не нужна"
                                                           : "tester starts this program; it is not run by hand");
  }
  kit::AlsaPlayer player;
  return kit::ServeSoundRequests(STDIN_FILENO, player) == kit::SoundServeEnd::kClosed ? 0 : 1;
}
