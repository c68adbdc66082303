// Little-endian words and bit-plane packing shared by the writers.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/pictures/indexed_image.h"

namespace pictures::detail {

inline void PutWord(uint8_t* at, unsigned value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

inline void AppendWord(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

// ORs bit `plane` of the colour indices of row y into out[0 .. (width - 1) / 8], eight
// pixels a byte, bit 7 leftmost. Pre: those bytes start at 0.
inline void PackPlaneRow(const IndexedImage& image, int y, int plane, uint8_t* out) {
  for (int x = 0; x < image.width(); ++x)
    if (image.At(x, y) >> plane & 1) out[x / 8] |= uint8_t(0x80 >> (x % 8));
}

}  // namespace pictures::detail
