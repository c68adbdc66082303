#include "platform/input/mouse.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/video/adapter.h"

namespace input {

MouseDriver& mouse() {
  static MouseDriver driver;
  return driver;
}

bool MouseDriver::Reset() {
  count_ = -1;
  hideAreaOn_ = areaHidden_ = false;
  const auto& a = video::adapter();
  int w = a.graphics() ? a.width() : 640, h = a.graphics() ? a.height() : 200;
  minX_ = 0, maxX_ = w - 1, minY_ = 0, maxY_ = h - 1;
  status_.x = w / 2;
  status_.y = h / 2;
  shape_ = CursorShape{};
  for (int i = 0; i < 16; ++i) {
    shape_.screenMask[i] = 0x3FFF;  // the driver's own arrow until the program sets one
    shape_.cursorMask[i] = 0;
  }
  Changed();
  return present_;
}

void MouseDriver::Show() {
  if (!present_) return;
  hideAreaOn_ = areaHidden_ = false;
  if (count_ < 0) ++count_;
  Changed();
}

void MouseDriver::Hide() {
  if (!present_) return;
  --count_;
  Changed();
}

MouseStatus MouseDriver::Query() {
  host::current().Pump();
  ++queries_;
  return status_;
}

void MouseDriver::MoveTo(int x, int y) {
  if (!present_) return;
  status_.x = std::clamp(x, minX_, maxX_);
  status_.y = std::clamp(y, minY_, maxY_);
  CheckHideArea();
  Changed();
}

void MouseDriver::SetHorizontalRange(int min, int max) {
  if (!present_) return;
  minX_ = std::min(min, max), maxX_ = std::max(min, max);
  MoveTo(status_.x, status_.y);
}

void MouseDriver::SetVerticalRange(int min, int max) {
  if (!present_) return;
  minY_ = std::min(min, max), maxY_ = std::max(min, max);
  MoveTo(status_.x, status_.y);
}

void MouseDriver::SetShape(const CursorShape& shape) {
  if (!present_) return;
  shape_ = shape;
  Changed();
}

void MouseDriver::HideIn(int left, int top, int right, int bottom) {
  if (!present_) return;
  hideAreaOn_ = true;
  hideL_ = left, hideT_ = top, hideR_ = right, hideB_ = bottom;
  CheckHideArea();
  Changed();
}

// Inside the restricted area the pointer goes out of sight and stays so, wherever it moves,
// until service 1. The hiding is a state, not a step of the count: a second request while
// it is hidden must not leave it hidden after the one Show that ends the hiding.
void MouseDriver::CheckHideArea() {
  if (hideAreaOn_ && status_.x >= hideL_ && status_.x <= hideR_ && status_.y >= hideT_ &&
      status_.y <= hideB_)
    areaHidden_ = true;
}

void MouseDriver::HostMove(int x, int y) {
  x = std::clamp(x, minX_, maxX_);
  y = std::clamp(y, minY_, maxY_);
  if (x == status_.x && y == status_.y) return;
  status_.x = x, status_.y = y;
  queries_ = 0;
  CheckHideArea();
  Changed();
}

void MouseDriver::HostButtons(uint8_t buttons) {
  if (buttons == status_.buttons) return;
  status_.buttons = buttons;
  queries_ = 0;
  Changed();
}

}  // namespace input
