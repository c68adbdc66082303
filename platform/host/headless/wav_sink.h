// What a headless run would have let the pupil hear, kept in a WAV file (mono, 16-bit, at
// kAudioRate): voice and cues one after the other, as they came.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/host/audio.h"

namespace host {

class WavSink : public AudioSink {
 public:
  // nullptr when the file cannot be made.
  static std::unique_ptr<WavSink> Create(const std::string& path);
  ~WavSink() override;

  void Write(AudioChannel channel, const int16_t* samples, size_t count) override;
  void Clear(AudioChannel) override {}
  bool RealTime() const override { return false; }

 private:
  explicit WavSink(std::FILE* file) : file_(file) {}
  // The header tells the length: rewritten after every piece, so the file is whole however
  // the run ends.
  void WriteHeader();

  std::FILE* file_;
  uint32_t samples_ = 0;
  std::mutex mutex_;
};

}  // namespace host
