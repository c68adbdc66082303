// The event stream: mouse driver, BIOS keyboard and tick counter turned into events, one
// at a time, through a single pending-event slot. Nothing is queued.
#pragma once

#include <cstdint>

#include "platform/input/mouse.h"

namespace tk {

enum EventKind : uint16_t {
  Nothing = 0,
  LeftDown = 1,
  LeftUp = 2,
  RightDown = 4,
  RightUp = 8,
  DoubleClick = 16,
  MouseMove = 32,
  ButtonHeld = 64,
  LeftDrag = 128,
  KeyPress = 256,
  Command = 512,
  RightDrag = 2048,
};
inline constexpr uint16_t MouseKinds = LeftDown | LeftUp | RightDown | RightUp | DoubleClick |
                                       MouseMove | ButtonHeld | LeftDrag | RightDrag;

// An event: its kind tells which of the parts below it carries.
struct Event {
  struct MouseData {
    uint8_t leftButton = 0, rightButton = 0;  // 1 while down
    int16_t x = 0, y = 0;                     // screen pixels
  };
  struct KeyData {
    uint16_t code = 0;  // character, or 256 + scan code
  };
  struct CommandData {
    uint16_t command = 0;
    intptr_t info = 0;  // the posting view, or a number exchanged between handlers
  };

  uint16_t kind = Nothing;
  MouseData mouse;
  KeyData key;
  CommandData cmd;

  bool IsMouse() const { return (kind & MouseKinds) != 0; }
  bool IsCommand(uint16_t number) const { return kind == Command && cmd.command == number; }
  bool IsKey(uint16_t code) const { return kind == KeyPress && key.code == code; }
  void Consume() { kind = Nothing; }

  static Event MakeCommand(uint16_t number, intptr_t info = 0) {
    Event e;
    e.kind = Command;
    e.cmd.command = number;
    e.cmd.info = info;
    return e;
  }
  static Event MakeKey(uint16_t code) {
    Event e;
    e.kind = KeyPress;
    e.key.code = code;
    return e;
  }
};

using CursorShape = input::CursorShape;
extern const CursorShape ArrowCursor;  // hot spot (0, 0)
extern const CursorShape HandCursor;   // hot spot (4, 0), the finger tip
extern const CursorShape GrabCursor;   // hot spot (8, 8)

// The input services' state: one instance, reset by StartServices.
struct InputState {
  Event pending;
  bool mousePresent = false;
  uint16_t hidingCount = 1;  // the pointer is visible only at 0
  int hideLeft = 0, hideTop = 0, hideRight = 0, hideBottom = 0;
  int lastX = 0, lastY = 0;
  uint8_t buttons = 0;  // bit 0 left, bit 1 right, as last reported
  uint32_t lastLeftPress = 0;
  const CursorShape* currentShape = nullptr;
};
InputState& inputState();

void ReadEvent(Event& event);
void SetPendingEvent(const Event& event);
void PollMouse(Event& event);
void PollKeyboard(Event& event);

bool KeyWaiting();
uint16_t NextKey();
void FlushKeys();

void MouseReset();
void MouseShow();
void MouseHide();
void MouseMoveTo(int x, int y);
void MouseLimit(int x1, int y1, int x2, int y2);
void MouseSetShape(const CursorShape* shape);  // nullptr: the arrow
void MouseHideIn(int left, int top, int right, int bottom);
void MouseEndHide();
void MouseClose();

// BIOS tick count: 18.2 a second since midnight.
uint32_t BiosTicks();
inline constexpr uint32_t TicksPerDay = 1573040;
// Waits n ticks; a count that goes back to 0 at midnight is taken as the next day.
void WaitTicks(uint16_t n);

void StartServices();  // MouseReset, then LocateProgram
void StopServices();   // FlushKeys, then MouseClose

// The first printer is ready (BIOS status exactly 90h).
bool PrinterReady();

}  // namespace tk
