// The screen the controls' tests open their dialogs over: every pixel in a colour of its
// own position, so that anything left behind or put back wrongly shows.
#pragma once

#include <cstdint>

#include "platform/graph/graph.h"
#include "toolkit/views/view.h"

namespace tk::fixture {

inline uint8_t BackdropColour(int x, int y) { return uint8_t(((x * 7 + y * 3) / 5) % 16); }

class Backdrop : public View {
 public:
  Backdrop() : View(0, 0, graph::MaxX() + 1, graph::MaxY() + 1) {}
  static uint8_t ColourAt(int x, int y) { return BackdropColour(x, y); }
  void PaintFace() override {
    PaintScope paint(this);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) graph::PutPixel(x, y, BackdropColour(x, y));
  }
};

}  // namespace tk::fixture
