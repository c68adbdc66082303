// The speaker of the suite: texts read aloud in French by espeak-ng, sound cues made here,
// both through the host's audio sink; and, when asked, a log of what is said.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/audio.h"

namespace speech {

struct VoiceSettings {
  bool voice = false;      // read texts aloud
  bool sounds = false;     // play the cues
  int rate = 0;            // words a minute; 0: kChildRate
  std::string logFile;     // empty: none; else one line per text said or cue played
};

// Slower than espeak's 175: children who are learning to read follow it.
constexpr int kChildRate = 130;

// A speaker for the host in use (its sink is opened now). The voice is started only when
// `settings.voice` and there is a sink to hear it.
std::unique_ptr<host::Speaker> MakeSpeaker(const VoiceSettings& settings);

// The samples of a cue at host::kAudioRate: short, soft notes.
std::vector<int16_t> CueSamples(host::Cue cue);

}  // namespace speech
