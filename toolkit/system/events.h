// The event stream: mouse driver, BIOS keyboard and tick counter turned into events, one
// at a time, through a single pending-event slot. Nothing is queued.
#pragma once

#include <cassert>
#include <cstdint>

#include "platform/host/host.h"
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

class View;

// An event: its kind tells which one payload it carries, and each payload is read through
// the accessor of its kinds, which checks them (in builds with assertions), so that a
// handler reading a field its event does not carry stands out.
class Event {
 public:
  struct MouseData {
    uint8_t leftButton = 0, rightButton = 0;  // 1 while down
    int16_t x = 0, y = 0;                     // screen pixels
  };
  struct KeyData {
    uint16_t code = 0;  // character, or 256 + scan code
  };
  struct CommandData {
    uint16_t number = 0;
    const View* sender = nullptr;  // the posting view; none for a command made directly
    int value = 0;                 // a number exchanged between handlers
  };

  uint16_t kind = Nothing;

  bool IsMouse() const { return (kind & MouseKinds) != 0; }
  bool IsCommand(uint16_t number) const { return kind == Command && cmd_.number == number; }
  bool IsKey(uint16_t code) const { return kind == KeyPress && key_.code == code; }
  void Consume() { kind = Nothing; }

  // pre: IsMouse()
  const MouseData& mouse() const { return Checked(IsMouse(), mouse_); }
  MouseData& mouse() { return Checked(IsMouse(), mouse_); }
  // pre: kind == KeyPress
  const KeyData& key() const { return Checked(kind == KeyPress, key_); }
  KeyData& key() { return Checked(kind == KeyPress, key_); }
  // pre: kind == Command
  const CommandData& command() const { return Checked(kind == Command, cmd_); }
  CommandData& command() { return Checked(kind == Command, cmd_); }

  static Event MakeCommand(uint16_t number, const View* sender = nullptr) {
    Event e;
    e.kind = Command;
    e.cmd_.number = number;
    e.cmd_.sender = sender;
    return e;
  }
  static Event MakeKey(uint16_t code) {
    Event e;
    e.kind = KeyPress;
    e.key_.code = code;
    return e;
  }
  // pre: `mouseKind` is one of MouseKinds
  static Event MakeMouse(uint16_t mouseKind, int x, int y, uint8_t left = 0, uint8_t right = 0) {
    Event e;
    e.kind = mouseKind;
    e.mouse_ = {left, right, int16_t(x), int16_t(y)};
    return e;
  }

 private:
  // The pollers fill the payloads as the driver reports them, before the kind is known.
  friend void PollMouse(Event& event);
  friend void PollKeyboard(Event& event);

  template <typename T>
  static T& Checked([[maybe_unused]] bool carried, T& payload) {
    assert(carried && "the event's kind does not carry this payload");
    return payload;
  }
  template <typename T>
  static const T& Checked([[maybe_unused]] bool carried, const T& payload) {
    assert(carried && "the event's kind does not carry this payload");
    return payload;
  }

  MouseData mouse_;
  KeyData key_;
  CommandData cmd_;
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

// BIOS tick count since midnight, at host::kTicksPerDay.
uint32_t BiosTicks();
inline constexpr uint32_t TicksPerDay = host::kTicksPerDay;
// Waits n ticks; a count that goes back to 0 at midnight is taken as the next day.
void WaitTicks(uint16_t n);

void StartServices();  // MouseReset, then LocateProgram
void StopServices();   // FlushKeys, then MouseClose

// The first printer is ready (BIOS status exactly 90h).
bool PrinterReady();

}  // namespace tk
