#include "sound/alsa_player.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include "posix/sound_protocol.h"

namespace kit {

// The part of ALSA the player uses, found in the library when the device is opened: a machine without ALSA runs
// tester all the same (the package only recommends it), and the sound program neither links nor needs it to
// start. Only the headers are needed to build.
struct AlsaPlayer::Library {
  void* handle = nullptr;
  decltype(&snd_lib_error_set_handler) set_error_handler = nullptr;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_nonblock) nonblock = nullptr;
  decltype(&snd_pcm_set_params) set_params = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_pcm_drain) drain = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;

  // The library `name` with every function, or nullptr.
  static std::unique_ptr<Library> Load(const char* name) {
    auto library = std::make_unique<Library>();
    library->handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library->handle == nullptr) return nullptr;
    const bool found =
        library->Find(library->set_error_handler, "snd_lib_error_set_handler") &&
        library->Find(library->open, "snd_pcm_open") && library->Find(library->nonblock, "snd_pcm_nonblock") &&
        library->Find(library->set_params, "snd_pcm_set_params") && library->Find(library->close, "snd_pcm_close") &&
        library->Find(library->drain, "snd_pcm_drain") && library->Find(library->prepare, "snd_pcm_prepare") &&
        library->Find(library->writei, "snd_pcm_writei") && library->Find(library->recover, "snd_pcm_recover");
    return found ? std::move(library) : nullptr;
  }
  // The library is never closed: ALSA keeps its parsed configuration in its own globals for the whole process, as a
  // linked library would, and unloading it would strand that memory.

 private:
  template <typename Function>
  bool Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
  }
};

namespace {

// ALSA reports problems on standard error; the program's is /dev/null, but a run by hand should stay quiet too.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* OpenSoundCard(const AlsaPlayer::Library& alsa) {
  alsa.set_error_handler(QuietAlsa);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking, so that a busy device does not hold up tester's first tone.
  if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (alsa.nonblock(pcm, 0) < 0 ||
      alsa.set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSoundSampleRate, 1, 50000) < 0) {
    alsa.close(pcm);
    return nullptr;
  }
  return pcm;
}

}  // namespace

AlsaPlayer::AlsaPlayer(std::string library) : library_name_(std::move(library)) {}

AlsaPlayer::~AlsaPlayer() { Close(); }

void AlsaPlayer::Close() {
  if (pcm_ != nullptr) alsa_->close(static_cast<snd_pcm_t*>(pcm_));
  pcm_ = nullptr;
}

bool AlsaPlayer::Open() {
  if (alsa_ == nullptr) alsa_ = Library::Load(library_name_.c_str());
  if (alsa_ != nullptr && pcm_ == nullptr) pcm_ = OpenSoundCard(*alsa_);
  return pcm_ != nullptr;
}

bool AlsaPlayer::Play(std::span<const int16_t> samples) {
  if (pcm_ == nullptr) return false;
  auto* pcm = static_cast<snd_pcm_t*>(pcm_);
  size_t written = 0;
  while (written < samples.size()) {
    // The write blocks while the device's buffer is full: the time passes as the samples play, and tester, whose
    // next block waits in the socket, is held to the same pace.
    snd_pcm_sframes_t result = alsa_->writei(pcm, samples.data() + written, samples.size() - written);
    // An underrun (tester was late with the next block) is recovered from; a failure for good closes the device.
    if (result < 0) result = alsa_->recover(pcm, static_cast<int>(result), 1);
    if (result < 0) {
      Close();
      return false;
    }
    written += static_cast<size_t>(result);
  }
  return true;
}

void AlsaPlayer::Finish() {
  if (pcm_ == nullptr) return;
  // What is queued still plays to its end, so the last note keeps its length; then the device is ready again.
  auto* pcm = static_cast<snd_pcm_t*>(pcm_);
  alsa_->drain(pcm);
  alsa_->prepare(pcm);
}

}  // namespace kit
