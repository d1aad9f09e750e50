// The PC speaker as a square wave. The sound device opens at the first tone
// and closes again after a while of silence, so that an idle program keeps
// no audio thread awake.
#include <atomic>
#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

constexpr uint64_t CloseAfterSilenceMs = 3000;
constexpr int16_t Amplitude = 6000;

SDL_AudioDeviceID device = 0;
bool unavailable = false;  // no device opens here: stay silent
std::atomic<unsigned> toneHz{0};
int sampleRate = 48000;
uint64_t silentSinceMs = 0;
double phase = 0;  // the audio thread's own

void SDLCALL FillSamples(void*, Uint8* stream, int len) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  int n = len / int(sizeof(int16_t));
  unsigned hz = toneHz.load(std::memory_order_relaxed);
  if (hz == 0) {
    std::memset(stream, 0, size_t(len));
    phase = 0;
    return;
  }
  double step = double(hz) / sampleRate;
  for (int i = 0; i < n; ++i) {
    out[i] = phase < 0.5 ? Amplitude : int16_t(-Amplitude);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
}

bool OpenDevice() {
  if (unavailable) return false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      unavailable = true;
      return false;
    }
    // The file-writing and null drivers are no speaker.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "disk") == 0 || std::strcmp(driver, "dummy") == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      unavailable = true;
      return false;
    }
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = FillSamples;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device) {
    unavailable = true;
    return false;
  }
  sampleRate = have.freq;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

}  // namespace

void AudioMaintain(uint64_t nowMs) {
  if (!device || toneHz.load(std::memory_order_relaxed) != 0) return;
  if (nowMs - silentSinceMs < CloseAfterSilenceMs) return;
  SDL_CloseAudioDevice(device);
  device = 0;
}

void AudioShutdown() {
  if (device) SDL_CloseAudioDevice(device);
  device = 0;
}

}  // namespace sdl

using namespace sdl;

void BackendTone(unsigned hertz) {
  unsigned before = toneHz.exchange(hertz, std::memory_order_relaxed);
  if (hertz == 0) {
    if (before != 0) silentSinceMs = SDL_GetTicks64();
    return;
  }
  if (!device) OpenDevice();
}
