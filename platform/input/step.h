// When the program has taken the input it was given: the one rule by which the script of
// the headless host, the steps of the unit tests and the real window hand over the next
// input, so that tests, scripts and the window never disagree on it. A mouse change is
// taken once the program has read the mouse since (or when there is no mouse: nobody will);
// a key once the program has emptied the keyboard buffer.
#pragma once

namespace input {

bool MouseTaken();
bool KeysTaken();
inline bool AllTaken() { return MouseTaken() && KeysTaken(); }

// What one step of a script or of a test gave.
enum class Given { kNothing, kMouse, kKey };
inline bool StepTaken(Given given) {
  switch (given) {
    case Given::kMouse: return MouseTaken();
    case Given::kKey: return KeysTaken();
    case Given::kNothing: break;
  }
  return true;
}

}  // namespace input
