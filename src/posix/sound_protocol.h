#pragma once
// What tester and its sound program (tester-sound) say to each other over the socket between them: fixed-size
// requests one way, one-byte answers the other. The samples are made in tester; the sound program only plays them.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kit {

/// Samples a second of every block: mono, signed 16 bits, in the machine's own byte order.
inline constexpr int kSoundSampleRate = 44100;
/// The most samples one block carries: 10 ms of sound.
inline constexpr size_t kSoundBlockSamples = 441;

/// What tester asks of the sound program.
enum class SoundRequestKind : uint16_t {
  kPlay = 1,    ///< play the block's samples after what is queued
  kFinish = 2,  ///< play what is queued to its end, then answer kDrained
};

/// What the sound program answers: once kReady or kNoSound after opening the device, then kDrained for each
/// kFinish.
enum class SoundAnswer : uint8_t {
  kReady = 'R',
  kNoSound = 'N',
  kDrained = 'D',
};

/// One request as it travels: always this size, whatever it carries.
struct SoundRequest {
  SoundRequestKind kind = SoundRequestKind::kFinish;  ///< what is asked
  uint16_t count = 0;                                 ///< the samples used: 1 to kSoundBlockSamples, 0 for kFinish
  int16_t samples[kSoundBlockSamples] = {};           ///< the block, its first `count` samples
};

/// How reading one request went.
enum class SoundRead {
  kRequest,  ///< a whole, valid request
  kEnd,      ///< end-of-file between requests: tester is done
  kRefused,  ///< a request cut short, of an unknown kind or a wrong count, or a failed read
};

/// A kPlay request of `samples` (at most kSoundBlockSamples of them are taken).
SoundRequest PlayRequest(std::span<const int16_t> samples);

/// Reads one whole request from `fd` into `request` and checks it.
SoundRead ReadSoundRequest(int fd, SoundRequest& request);

/// Sends `answer` on the socket `fd`; false when the other side is gone. Never raises SIGPIPE.
bool SendSoundAnswer(int fd, SoundAnswer answer);

}  // namespace kit
