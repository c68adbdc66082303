// What a pupil hears, beyond the PC: read-aloud and sound cues. The host gives the sound
// out (a real device, or a WAV file for tests); a speaker, installed only when an option
// asks for it, turns texts and cues into samples. With none installed every call here
// does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Mono, 16-bit, at kAudioRate; two channels mixed: the voice and the cues, so that a new
// text cuts the one before it but not the sound that goes with it.
constexpr int kAudioRate = 22050;
enum class AudioChannel { kVoice, kCue };

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // May be called from any thread.
  virtual void Write(AudioChannel channel, const int16_t* samples, size_t count) = 0;
  // Drops what of the channel has not been heard yet.
  virtual void Clear(AudioChannel channel) = 0;
  // True for a device that plays as time goes; false for a recording, which takes every
  // sample at once (tests stay repeatable).
  virtual bool RealTime() const = 0;
};

enum class Cue { kRight, kWrong, kEnd };

class Speaker {
 public:
  virtual ~Speaker() = default;
  // `text` in code page 437 (character 13 between lines); replaces what is being said.
  virtual void Say(std::string_view text) = 0;
  virtual void Play(Cue cue) = 0;
  // The host's reading key: what is shown at (x, y), or the last text again.
  virtual void ReadAt(int x, int y) = 0;
};

// Not owned; nullptr: nothing is heard.
void SetSpeaker(Speaker* speaker);
Speaker* speaker();
inline void Say(std::string_view text) {
  if (Speaker* s = speaker()) s->Say(text);
}
inline void Play(Cue cue) {
  if (Speaker* s = speaker()) s->Play(cue);
}

// What the toolkit shows at a screen point (code page 437; empty: nothing to read).
using PointedTextProvider = std::string (*)(int x, int y);
void SetPointedTextProvider(PointedTextProvider provider);
PointedTextProvider pointedTextProvider();

}  // namespace host
