// The PC speaker as a square wave. The sound device opens at a tone and
// closes soon after the speaker falls silent, so that a waiting program
// keeps no audio thread awake.
//
// A tone sounds for as long as the program kept it on, counted in samples
// from the first one played: a device that takes a while to open or to
// start still plays the whole of a short beep, a little late.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/machine/backend.h"
#include "platform/sdl/sdl_internal.h"

namespace sdl {

namespace {

// Long enough for the device to play out what it holds.
constexpr uint64_t CloseAfterSilenceMs = 250;
constexpr uint64_t GiveUpAfterMs = 2000;
constexpr int16_t Amplitude = 6000;
constexpr uint32_t Unbounded = UINT32_MAX;

SDL_AudioDeviceID device = 0;
bool unavailable = false;  // no device opens here: stay silent
int sampleRate = 48000;

// Shared with the audio thread. A tone is on while playedSamples is below
// toneSamples; toneSamples stays unbounded until the program turns it off.
std::atomic<unsigned> toneHz{0};
std::atomic<uint32_t> toneSamples{0};
std::atomic<uint32_t> playedSamples{0};
double phase = 0;  // the audio thread's own

// The main thread's view of the tone.
uint64_t toneOnMs = 0;
uint64_t silentSinceMs = 0;

void SDLCALL FillSamples(void*, Uint8* stream, int len) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  int n = len / int(sizeof(int16_t));
  unsigned hz = toneHz.load(std::memory_order_acquire);
  uint32_t played = playedSamples.load(std::memory_order_relaxed);
  uint32_t limit = toneSamples.load(std::memory_order_acquire);
  int sounding = hz == 0 || played >= limit ? 0 : int(std::min<uint64_t>(uint64_t(n), uint64_t(limit) - played));
  double step = double(hz) / sampleRate;
  for (int i = 0; i < sounding; ++i) {
    out[i] = phase < 0.5 ? Amplitude : int16_t(-Amplitude);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
  std::memset(out + sounding, 0, size_t(n - sounding) * sizeof(int16_t));
  if (sounding < n) phase = 0;
  playedSamples.store(played + uint32_t(sounding), std::memory_order_relaxed);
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

// The program has a tone on and has not yet turned it off.
bool ToneHeld() {
  return toneHz.load(std::memory_order_relaxed) != 0 && toneSamples.load(std::memory_order_relaxed) == Unbounded;
}

// A tone turned off is still being played out.
bool PlayingOut() {
  return toneHz.load(std::memory_order_relaxed) != 0 &&
         playedSamples.load(std::memory_order_relaxed) < toneSamples.load(std::memory_order_relaxed);
}

}  // namespace

void AudioMaintain(uint64_t nowMs) {
  if (!device || ToneHeld() || nowMs < silentSinceMs + CloseAfterSilenceMs) return;
  // A device that never started playing is closed all the same.
  if (PlayingOut() && nowMs < silentSinceMs + GiveUpAfterMs) return;
  SDL_CloseAudioDevice(device);
  device = 0;
}

uint64_t AudioCloseDueMs() {
  if (!device || ToneHeld()) return 0;
  uint64_t due = silentSinceMs + CloseAfterSilenceMs;
  return PlayingOut() ? std::max(due, SDL_GetTicks64() + 10) : due;
}

void AudioShutdown() {
  if (device) SDL_CloseAudioDevice(device);
  device = 0;
}

}  // namespace sdl

using namespace sdl;

void BackendTone(unsigned hertz) {
  uint64_t nowMs = SDL_GetTicks64();
  if (hertz == 0) {
    if (toneHz.load(std::memory_order_relaxed) == 0 || toneSamples.load() != Unbounded) return;
    // The tone lasts as long as it was on, wherever the device has got to.
    uint64_t samples = (nowMs - toneOnMs) * uint64_t(sampleRate) / 1000;
    toneSamples.store(uint32_t(std::min<uint64_t>(samples, Unbounded - 1)), std::memory_order_release);
    silentSinceMs = nowMs + (nowMs - toneOnMs);
    return;
  }
  if (!device && !OpenDevice()) return;
  SDL_LockAudioDevice(device);
  playedSamples.store(0, std::memory_order_relaxed);
  toneSamples.store(Unbounded, std::memory_order_relaxed);
  toneHz.store(hertz, std::memory_order_release);
  SDL_UnlockAudioDevice(device);
  toneOnMs = nowMs;
}
