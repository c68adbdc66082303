// The picture of the tests' About boxes, written by the project's XGF writer.
#pragma once

#include <cstdint>
#include <string>

#include "tools/pictures/indexed_image.h"
#include "tools/pictures/xgf_writer.h"

namespace xgf_sample {

// A figure that shows whether white lets the screen through: a white frame two pixels
// wide around stripes of red (4), yellow (14) and black.
inline uint8_t Figure(int x, int y, int w, int h) {
  if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return 15;
  static constexpr uint8_t stripes[3] = {4, 14, 0};
  return stripes[(y / 5) % 3];
}

// The figure as image 1 of an XGF file.
inline std::string FigureBlock(int w, int h) {
  pictures::IndexedImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Set(x, y, Figure(x, y, w, h));
  const auto bytes = pictures::EncodeXgfBlock(image);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace xgf_sample
