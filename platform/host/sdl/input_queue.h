// The window's input, held back until the mouse driver and the keyboard buffer may take
// it, so that no press or release is lost between two polls of the program and the 15-key
// buffer never overflows. Invariant: a button change goes to the driver only once the
// program has taken everything given before it (platform/input/step.h); moves in a row
// keep only where the pointer ends up. Knows nothing of SDL.
#pragma once

#include <cstdint>
#include <deque>

namespace host::sdl {

class InputQueue {
 public:
  std::deque<uint16_t>& keys() { return keys_; }
  // Screen pixels.
  void Move(int x, int y);
  // One button (1 left, 2 right) pressed or released at screen pixel x, y.
  void Button(uint8_t bit, bool down, int x, int y);
  // The release may go elsewhere (the window lost the focus): never stay pressed.
  void ReleaseAll();
  // Hands on what the driver and the buffer may take now; true if any went.
  bool Feed();
  // A new window: no button held, nothing unread.
  void Restart() {
    buttons_ = 0;
    unread_ = Unread::kNothing;
  }
  // The window is gone: its mouse input with it (keys typed stay for the program).
  void DropMouse() { mouse_.clear(); }

 private:
  struct MouseInput {
    bool buttonsChange;
    int x, y;
    uint8_t buttons;
  };
  // What the driver shows that the program has not read yet.
  enum class Unread { kNothing, kMove, kButtons };

  std::deque<MouseInput> mouse_;
  std::deque<uint16_t> keys_;
  Unread unread_ = Unread::kNothing;
  uint8_t buttons_ = 0;
};

}  // namespace host::sdl
