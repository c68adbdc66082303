// The screen as palette indices, for tests that look at what was drawn: one screenshot
// type for a copy of the frame taken in the test's own process and for a headless run's
// PNG screenshot read back (tests/support/e2e.h), and counts of a colour in a box.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video/adapter.h"

namespace test_support {

// Pixels of colour c in the box [x1, x2] x [y1, y2] of a frame `width` pixels wide, one
// byte a pixel, row by row. Pre: the box lies inside the frame.
inline int CountColour(const uint8_t* pixels, int width, uint8_t c, int x1, int y1, int x2,
                       int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += pixels[size_t(y) * size_t(width) + size_t(x)] == c;
  return n;
}

// A screen as palette indices, row by row, and the colours (0xRRGGBB) of the indices where
// it was read from a file.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;
  uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
  // The frame now.
  static Screenshot Grab() {
    const auto& a = video::adapter();
    return {a.width(), a.height(), {a.pixels(), a.pixels() + size_t(a.width()) * a.height()}, {}};
  }
  // Pixels that differ from `other`, and the box around them.
  int Differences(const Screenshot& other, int* left = nullptr, int* top = nullptr,
                  int* right = nullptr, int* bottom = nullptr) const {
    int n = 0, l = width, t = height, r = -1, b = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) != other.At(x, y)) {
          ++n;
          l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
    if (left) *left = l, *top = t, *right = r, *bottom = b;
    return n;
  }
  // Pixels of the colour in the box [x1, x2] x [y1, y2].
  int Count(uint8_t colour, int x1, int y1, int x2, int y2) const {
    return CountColour(pixels.data(), width, colour, x1, y1, x2, y2);
  }
};

// Pixels of colour c in the box [x1, x2] x [y1, y2] of the screen as it is now.
inline int CountOnScreen(uint8_t c, int x1, int y1, int x2, int y2) {
  const video::Adapter& a = video::adapter();
  return CountColour(a.pixels(), a.width(), c, x1, y1, x2, y2);
}

}  // namespace test_support
