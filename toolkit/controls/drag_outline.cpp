#include "toolkit/controls/drag_outline.h"

#include <algorithm>

#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "toolkit/controls/colours.h"

namespace tk {

// Fills 8 bytes, low byte first: -2 becomes FE FF, and the int16_t cast in Read brings the sign
// back.
void OutlineRect::Write(uint8_t* record) const {
  const int16_t values[4] = {x, y, w, h};
  for (int i = 0; i < 4; ++i) {
    auto v = uint16_t(values[i]);
    record[2 * i] = uint8_t(v & 0xFF);
    record[2 * i + 1] = uint8_t(v >> 8);
  }
}

OutlineRect OutlineRect::Read(const uint8_t* record) {
  int16_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = int16_t(record[2 * i] | (record[2 * i + 1] << 8));
  return {v[0], v[1], v[2], v[3]};
}

DragOutline::DragOutline(int x, int y, int w, int h, uint8_t mode_)
    : View(0, 0, graph::MaxX() + 1, graph::MaxY() + 1),
      rx(int16_t(x)), ry(int16_t(y)), rw(int16_t(w)), rh(int16_t(h)), mode(mode_) {
  cursorShape = &GrabCursor;
}

void DragOutline::Display() {
  PaintScope paint(this);
  flags |= Drawn;
  graph::SetWriteMode(graph::kXorPut);
  graph::SetColor(White);
  graph::Rectangle(rx, ry, rx + rw - 1, ry + rh - 1);
  graph::SetWriteMode(graph::kCopyPut);
}

void DragOutline::MoveTo(int px, int py) {
  // Must run before the fields change, or the old outline would stay on the screen.
  Display();
  if (mode == MoveMode) {
    // Keeps the whole rectangle on the screen: with width 640 and rw 100, px 600 gives 540.
    rx = int16_t(std::max(0, std::min(px, width - rw)));
    ry = int16_t(std::max(0, std::min(py, height - rh)));
  } else {
    // The top-left corner stays fixed and the size stops at 0: with rx 50, px 30 gives 0 and px 80
    // gives 30.
    rw = int16_t(std::max(0, std::min(px - rx, width - rx)));
    rh = int16_t(std::max(0, std::min(py - ry, height - ry)));
  }
  Display();
}

void DragOutline::OnEvent(Event& event) {
  View::OnEvent(event);
  switch (event.kind) {
    case LeftUp:
      endState = ContainsMouse(event) ? kAccepted : kCancelled;
      event.Consume();
      break;
    case LeftDrag:
      if (ContainsMouse(event)) MoveTo(event.mouse().x, event.mouse().y);
      event.Consume();
      break;
    case KeyPress:
      if (event.key().code == input::kEscape) {
        endState = kCancelled;
        event.Consume();
      }
      break;
    default:
      break;
  }
}

void DragOutline::StoreData(uint8_t* data) { OutlineRect{rx, ry, rw, rh}.Write(data); }

DragOutline::~DragOutline() {
  if (Has(Drawn)) Display();  // erases it
}

}  // namespace tk
