#include "platform/host/sdl/sdl_audio.h"

#include <algorithm>
#include <cstdio>

namespace host::sdl {

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "son : pas de sortie audio (%s)\n", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 256;  // about 12 ms: a text starts as soon as it is asked for
  want.callback = Callback;
  want.userdata = audio.get();
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio->device_ == 0) {
    std::fprintf(stderr, "son : pas de sortie audio (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Write(AudioChannel channel, const int16_t* samples, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& queue = channel == AudioChannel::kVoice ? voice_ : cue_;
  queue.insert(queue.end(), samples, samples + count);
}

void SdlAudio::Clear(AudioChannel channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  (channel == AudioChannel::kVoice ? voice_ : cue_).clear();
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudio*>(self)->Fill(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 2);
}

void SdlAudio::Fill(int16_t* out, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t fromVoice = std::min(count, voice_.size());
  for (size_t i = 0; i < count; ++i) {
    int v = 0;
    if (!voice_.empty()) {
      v += voice_.front();
      voice_.pop_front();
    }
    if (!cue_.empty()) {
      v += cue_.front();
      cue_.pop_front();
    }
    out[i] = int16_t(std::clamp(v, -32768, 32767));
  }
  played_ += fromVoice;
}

}  // namespace host::sdl
