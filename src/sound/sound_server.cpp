#include "sound/sound_server.h"

#include "posix/sound_protocol.h"

namespace kit {

SoundServeEnd ServeSoundRequests(int fd, SoundDevice& device) {
  if (!device.Open()) {
    SendSoundAnswer(fd, SoundAnswer::kNoSound);
    return SoundServeEnd::kNoSound;
  }
  if (!SendSoundAnswer(fd, SoundAnswer::kReady)) return SoundServeEnd::kRefused;
  SoundRequest request;
  for (;;) {
    switch (ReadSoundRequest(fd, request)) {
      case SoundRead::kEnd: return SoundServeEnd::kClosed;
      case SoundRead::kRefused: return SoundServeEnd::kRefused;
      case SoundRead::kRequest: break;
    }
    if (request.kind == SoundRequestKind::kPlay) {
      if (!device.Play(std::span<const int16_t>(request.samples, request.count))) return SoundServeEnd::kDeviceFailed;
    } else {
      device.Finish();
      if (!SendSoundAnswer(fd, SoundAnswer::kDrained)) return SoundServeEnd::kRefused;
    }
  }
}

}  // namespace kit
