// The sound out of a real window: an SDL audio device, opened at the first text or cue,
// mixing the voice and the cue channels in its callback.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/host/audio.h"

namespace host::sdl {

class SdlAudio : public AudioSink {
 public:
  // nullptr when no device can be opened (the program goes on silent).
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio() override;

  void Write(AudioChannel channel, const int16_t* samples, size_t count) override;
  void Clear(AudioChannel channel) override;
  bool RealTime() const override { return true; }

  // Samples of the voice handed to the device so far (for the benchmark).
  uint64_t voiceSamplesPlayed() const { return played_.load(); }

 private:
  SdlAudio() = default;
  static void Callback(void* self, Uint8* stream, int bytes);
  void Fill(int16_t* out, size_t count);

  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;
  std::deque<int16_t> voice_, cue_;
  std::atomic<uint64_t> played_{0};
};

}  // namespace host::sdl
