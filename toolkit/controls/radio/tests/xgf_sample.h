// Pictures for the tests, in the XGF block layout: word W - 1, word H - 1, per row the four
// plane rows of (W - 1) / 8 + 1 bytes (bit 7 leftmost), then two bytes.
#pragma once

#include <cstdint>
#include <string>

namespace xgf_sample {

template <typename ColourAt>
std::string Block(int w, int h, ColourAt colourAt) {
  std::string out;
  auto word = [&](int v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
  };
  word(w - 1);
  word(h - 1);
  const int rowBytes = (w - 1) / 8 + 1;
  for (int y = 0; y < h; ++y)
    for (int plane = 0; plane < 4; ++plane)
      for (int b = 0; b < rowBytes; ++b) {
        uint8_t bits = 0;
        for (int k = 0; k < 8; ++k) {
          int x = 8 * b + k;
          if (x < w && (colourAt(x, y) >> plane) & 1) bits = uint8_t(bits | (0x80 >> k));
        }
        out += char(bits);
      }
  out += std::string(2, '\0');
  return out;
}

// A figure that shows whether white lets the screen through: a white frame two pixels
// wide around stripes of red (4), yellow (14) and black.
inline uint8_t Figure(int x, int y, int w, int h) {
  if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return 15;
  static constexpr uint8_t stripes[3] = {4, 14, 0};
  return stripes[(y / 5) % 3];
}

inline std::string FigureBlock(int w, int h) {
  return Block(w, h, [w, h](int x, int y) { return Figure(x, y, w, h); });
}

}  // namespace xgf_sample
