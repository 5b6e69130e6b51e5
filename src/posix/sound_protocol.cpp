#include "posix/sound_protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kit {
namespace {

bool IsValid(const SoundRequest& request) {
  switch (request.kind) {
    case SoundRequestKind::kPlay: return request.count >= 1 && request.count <= kSoundBlockSamples;
    case SoundRequestKind::kFinish: return request.count == 0;
  }
  return false;
}

}  // namespace

SoundRequest PlayRequest(std::span<const int16_t> samples) {
  SoundRequest request;
  request.kind = SoundRequestKind::kPlay;
  const size_t count = std::min(samples.size(), kSoundBlockSamples);
  request.count = static_cast<uint16_t>(count);
  std::copy_n(samples.begin(), count, request.samples);
  return request;
}

SoundRead ReadSoundRequest(int fd, SoundRequest& request) {
  // Read into bytes first: whatever arrives, `request` only ever holds a whole request of the other side.
  unsigned char bytes[sizeof(SoundRequest)];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t result = read(fd, bytes + got, sizeof bytes - got);
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return SoundRead::kRefused;
    if (result == 0) return got == 0 ? SoundRead::kEnd : SoundRead::kRefused;
    got += static_cast<size_t>(result);
  }
  SoundRequest read_request;
  std::memcpy(&read_request, bytes, sizeof bytes);
  if (!IsValid(read_request)) return SoundRead::kRefused;
  request = read_request;
  return SoundRead::kRequest;
}

bool SendSoundAnswer(int fd, SoundAnswer answer) {
  const auto byte = static_cast<unsigned char>(answer);
  for (;;) {
    const ssize_t result = send(fd, &byte, 1, MSG_NOSIGNAL);
    if (result == 1) return true;
    if (result < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace kit
