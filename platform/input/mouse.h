// The mouse driver: the services of interrupt 33h that the toolkit uses (0 1 2 3 4 7 8 9
// 16), over what the host reports of the real pointer. The pointer is never drawn into
// video memory: the host draws it from Visible(), position() and the shape.
#pragma once

#include <cstdint>

namespace input {

struct MouseStatus {
  int x = 0, y = 0;
  uint8_t buttons = 0;  // bit 0 left, bit 1 right
};

struct CursorShape {
  int hotX = 0, hotY = 0;
  uint16_t screenMask[16] = {};
  uint16_t cursorMask[16] = {};
};

class MouseDriver {
 public:
  // Service 0. Hides the pointer (internal count -1), centres it, clears the buttons and the
  // restricted area, limits it to the screen; true when a mouse is present.
  bool Reset();
  void Show();                                  // 1: count + 1, at most 0
  void Hide();                                  // 2: count - 1
  MouseStatus Query();                          // 3
  void MoveTo(int x, int y);                    // 4
  void SetHorizontalRange(int min, int max);    // 7
  void SetVerticalRange(int min, int max);      // 8
  void SetShape(const CursorShape& shape);      // 9
  // 16: hide the pointer once it is inside the rectangle; the next Show ends it. Asking
  // again only replaces the rectangle: however often it is asked, one Show undoes it.
  void HideIn(int left, int top, int right, int bottom);

  // What the host tells the driver.
  void HostMove(int x, int y);                  // clamped to the ranges
  void HostButtons(uint8_t buttons);
  void SetPresent(bool present) { present_ = present; }

  // What the host needs to draw the pointer.
  bool present() const { return present_; }
  bool Visible() const { return present_ && count_ == 0 && !areaHidden_; }
  const MouseStatus& status() const { return status_; }
  const CursorShape& shape() const { return shape_; }
  // Grows whenever the drawn pointer could change.
  uint64_t generation() const { return generation_; }

  // Times the program asked for the state (service 3) since the host last changed it.
  int queriesSinceChange() const { return queries_; }

 private:
  void Changed() { ++generation_; }
  void CheckHideArea();

  bool present_ = true;
  int count_ = -1;
  bool hideAreaOn_ = false;
  bool areaHidden_ = false;  // the pointer entered the restricted area; until Show
  int hideL_ = 0, hideT_ = 0, hideR_ = 0, hideB_ = 0;
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
  MouseStatus status_;
  CursorShape shape_;
  uint64_t generation_ = 0;
  int queries_ = 0;
};

MouseDriver& mouse();

}  // namespace input
