#include "platform/host/sdl/input_queue.h"

#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/step.h"

namespace host::sdl {

void InputQueue::Move(int x, int y) {
  if (!mouse_.empty() && !mouse_.back().buttonsChange) {
    mouse_.back().x = x;  // only where the pointer ends up matters
    mouse_.back().y = y;
    return;
  }
  mouse_.push_back({false, x, y, 0});
}

void InputQueue::Button(uint8_t bit, bool down, int x, int y) {
  Move(x, y);
  buttons_ = down ? uint8_t(buttons_ | bit) : uint8_t(buttons_ & ~bit);
  mouse_.push_back({true, x, y, buttons_});
}

void InputQueue::ReleaseAll() {
  if (!buttons_) return;
  buttons_ = 0;
  mouse_.push_back({true, 0, 0, 0});
}

bool InputQueue::Feed() {
  bool fed = false;
  auto& mouse = input::mouse();
  if (input::MouseTaken()) unread_ = Unread::kNothing;
  while (!mouse_.empty()) {
    const MouseInput in = mouse_.front();
    if (in.buttonsChange ? unread_ != Unread::kNothing : unread_ == Unread::kButtons) break;
    mouse_.pop_front();
    uint64_t before = mouse.generation();
    if (in.buttonsChange)
      mouse.HostButtons(in.buttons);
    else
      mouse.HostMove(in.x, in.y);
    if (mouse.generation() != before && mouse.present()) {
      unread_ = in.buttonsChange ? Unread::kButtons : Unread::kMove;
      fed = true;
    }
  }
  auto& keyboard = input::keyboard();
  while (!keys_.empty() && keyboard.PushCode(keys_.front())) {
    keys_.pop_front();
    fed = true;
  }
  return fed;
}

}  // namespace host::sdl
