#include "toolkit/system/events.h"

#include <algorithm>
#include <cstdlib>

#include "platform/host/host.h"
#include "platform/input/keyboard.h"
#include "platform/input/printer.h"
#include "toolkit/system/app_options.h"
#include "toolkit/system/files.h"

namespace tk {

const CursorShape ArrowCursor = {
    0, 0,
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
     0x003F, 0x001F, 0x01FF, 0x30FF, 0x70FF, 0xF87F, 0xF87F, 0xFC7F},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
     0x7F80, 0x6C00, 0x4C00, 0x0600, 0x0600, 0x0300, 0x0300, 0x0000}};
const CursorShape HandCursor = {
    4, 0,
    {0xF3FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE001, 0xE000, 0xE000, 0xE000,
     0x8000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x8001, 0xC003},
    {0x0C00, 0x1200, 0x1200, 0x1200, 0x13FE, 0x1249, 0x1249, 0x1249,
     0x7249, 0x9001, 0x9001, 0x9001, 0x8001, 0x8001, 0x4002, 0x3FFC}};
const CursorShape GrabCursor = {
    8, 8,
    {0xF24F, 0xE001, 0xE000, 0xE000, 0xE000, 0xE000, 0xE000, 0x8000,
     0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x8001, 0x8001},
    {0x0000, 0x0DB0, 0x0DB6, 0x0DB6, 0x0DB6, 0x0DB6, 0x0DB6, 0x0DB6,
     0x6FFE, 0x6FFE, 0x6FFE, 0x6FFE, 0x7FFE, 0x7FFE, 0x3FFC, 0x0000}};

InputState& inputState() {
  static InputState state;
  return state;
}

void SetPendingEvent(const Event& event) { inputState().pending = event; }

void ReadEvent(Event& event) {
  InputState& s = inputState();
  if (s.pending.kind != Nothing) {
    // The mouse is not polled on this path, so a change made meanwhile is still found by the next
    // call.
    event = s.pending;
    s.pending.kind = Nothing;
    return;
  }
  host::current().AtInputPoint();
  PollMouse(event);
  if (event.kind != Nothing) return;
  PollKeyboard(event);
  if (event.kind != Nothing) return;
  // PollKeyboard touches only the kind and the key, so the event still carries the position and
  // buttons PollMouse stored.
  if (s.buttons != 0) event.kind = ButtonHeld;
}

void PollMouse(Event& event) {
  InputState& s = inputState();
  event.kind = Nothing;
  if (!s.mousePresent) return;
  input::MouseStatus st = input::mouse().Query();
  uint8_t left = st.buttons & 1, right = (st.buttons >> 1) & 1;
  event.mouse_ = {left, right, int16_t(st.x), int16_t(st.y)};
  if (st.x != s.lastX || st.y != s.lastY) {
    s.lastX = st.x, s.lastY = st.y;
    if (s.buttons == 1)
      event.kind = LeftDrag;
    else if (s.buttons == 2 && appOptions().rightDrag)
      event.kind = RightDrag;
    else
      event.kind = MouseMove;
  }
  if (left != (s.buttons & 1)) {
    if (s.buttons & 1) {
      s.buttons &= uint8_t(~1);
      event.kind = LeftUp;
    } else {
      s.buttons |= 1;
      uint32_t now = BiosTicks();
      int32_t diff = int32_t(now - s.lastLeftPress);
      event.kind = std::abs(diff) < 5 ? DoubleClick : LeftDown;
      s.lastLeftPress = now;
    }
  }
  if (right != ((s.buttons >> 1) & 1)) {
    bool wasDown = s.buttons & 2;
    s.buttons = uint8_t(wasDown ? s.buttons & ~2 : s.buttons | 2);
    event.kind = wasDown ? RightUp : RightDown;
  }
}

void PollKeyboard(Event& event) {
  event.kind = Nothing;
  if (KeyWaiting()) {
    event.kind = KeyPress;
    event.key_.code = NextKey();
  }
}

bool KeyWaiting() { return input::keyboard().KeyWaiting(); }

uint16_t NextKey() {
  uint16_t word = input::keyboard().ReadKey();
  uint8_t character = word & 0xFF;
  // Character 0 marks a key without a character: scan code 72 gives 256 + 72 = 328, clear of the
  // character range 1 to 255.
  return character ? character : uint16_t(256 + (word >> 8));
}

void FlushKeys() {
  while (KeyWaiting()) NextKey();
}

void MouseReset() {
  InputState& s = inputState();
  s.lastX = s.lastY = 0;
  s.buttons = 0;
  s.lastLeftPress = 0;
  // Forgetting the shape makes the next MouseSetShape reach the driver even for the shape set
  // before the reset.
  s.currentShape = nullptr;
  s.hidingCount = 1;
  s.mousePresent = input::mouse().Reset();
}

// A show or an end of hiding with nothing hidden is ignored: the 16-bit count would wrap
// and keep the pointer hidden for good.
void MouseShow() {
  InputState& s = inputState();
  if (!s.mousePresent || s.hidingCount == 0) return;
  if (--s.hidingCount == 0) input::mouse().Show();
}

void MouseHide() {
  InputState& s = inputState();
  if (!s.mousePresent) return;
  if (s.hidingCount == 0) input::mouse().Hide();
  ++s.hidingCount;
}

void MouseMoveTo(int x, int y) {
  if (inputState().mousePresent) input::mouse().MoveTo(x, y);
}

void MouseLimit(int x1, int y1, int x2, int y2) {
  if (!inputState().mousePresent) return;
  input::mouse().SetHorizontalRange(x1, x2);
  input::mouse().SetVerticalRange(y1, y2);
}

void MouseSetShape(const CursorShape* shape) {
  InputState& s = inputState();
  if (!s.mousePresent) return;
  if (!shape) shape = &ArrowCursor;
  // Shapes are compared by address, so a changed mask in the same object would not be sent again.
  if (shape == s.currentShape) return;
  input::mouse().SetShape(*shape);
  s.currentShape = shape;
}

void MouseHideIn(int left, int top, int right, int bottom) {
  InputState& s = inputState();
  if (!s.mousePresent) return;
  if (s.hidingCount == 0) {
    s.hideLeft = left, s.hideTop = top, s.hideRight = right, s.hideBottom = bottom;
  } else {
    // A nested hiding widens the rectangle, so the area of the outer one stays covered; ending the
    // inner one does not shrink it.
    s.hideLeft = std::min(s.hideLeft, left);
    s.hideTop = std::min(s.hideTop, top);
    s.hideRight = std::max(s.hideRight, right);
    s.hideBottom = std::max(s.hideBottom, bottom);
  }
  input::mouse().HideIn(s.hideLeft, s.hideTop, s.hideRight, s.hideBottom);
  ++s.hidingCount;
}

// Shares the count with MouseShow and MouseHide, so a restricted hiding that ends inside an
// ordinary one leaves the pointer hidden.
void MouseEndHide() {
  InputState& s = inputState();
  if (!s.mousePresent || s.hidingCount == 0) return;
  if (--s.hidingCount == 0) {
    input::MouseStatus st = input::mouse().status();
    input::mouse().MoveTo(st.x, st.y);
    input::mouse().Show();
  }
}

void MouseClose() {
  MouseHide();
  if (inputState().mousePresent) input::mouse().Reset();
}

uint32_t BiosTicks() { return host::current().Ticks(); }

void WaitTicks(uint16_t n) {
  uint32_t start = BiosTicks();
  for (;;) {
    uint32_t now = BiosTicks();
    // One day is enough, since n is at most 65535 ticks. From 1573039 with n = 2, tick 0 counts as
    // 1573040 (1 passed) and tick 1 as 1573041 (2 passed, done).
    if (now < start) now += TicksPerDay;
    if (now - start >= n) return;
    host::current().WaitTick();
  }
}

void StartServices() {
  MouseReset();
  LocateProgram();
}

void StopServices() {
  FlushKeys();
  MouseClose();
}

bool PrinterReady() { return printer::Status() == 0x90; }

}  // namespace tk
