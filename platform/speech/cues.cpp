#include <cmath>
#include <vector>

#include "platform/speech/voice.h"

namespace speech {
namespace {

struct Note {
  double hertz, seconds;
};

// Sine notes with a soft start and a long fade, a third of full scale: gentle, never a
// click.
void AddNotes(std::vector<int16_t>& out, std::initializer_list<Note> notes) {
  constexpr double kPi = 3.14159265358979323846;
  for (const Note& n : notes) {
    size_t count = size_t(n.seconds * host::kAudioRate);
    for (size_t i = 0; i < count; ++i) {
      double t = double(i) / host::kAudioRate;
      double attack = std::min(1.0, t / 0.01);
      double fade = std::exp(-3.0 * t / n.seconds);
      double wave = std::sin(2 * kPi * n.hertz * t) + 0.25 * std::sin(4 * kPi * n.hertz * t);
      out.push_back(int16_t(9000 * attack * fade * wave));
    }
  }
}

}  // namespace

std::vector<int16_t> CueSamples(host::Cue cue) {
  std::vector<int16_t> out;
  switch (cue) {
    case host::Cue::kRight:  // up a major third: C6, E6
      AddNotes(out, {{1046.5, 0.09}, {1318.5, 0.18}});
      break;
    case host::Cue::kWrong:  // two low notes going down, soft
      AddNotes(out, {{392.0, 0.14}, {311.1, 0.24}});
      break;
    case host::Cue::kEnd:  // the chord climbed: C5 E5 G5 C6
      AddNotes(out, {{523.3, 0.11}, {659.3, 0.11}, {784.0, 0.11}, {1046.5, 0.35}});
      break;
  }
  return out;
}

}  // namespace speech
