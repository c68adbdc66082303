// Small pictures of every format, made by the libraries' own encoders, for the tests of
// what reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_images {

using Bytes = std::vector<uint8_t>;

// w x h: the left half red (220, 20, 20), the right half blue (20, 20, 220), the four
// bottom rows green (0, 200, 0).
std::vector<uint8_t> Pattern(int w, int h);

Bytes Png(int w, int h, const std::vector<uint8_t>& rgb);
Bytes Jpeg(int w, int h, const std::vector<uint8_t>& rgb, bool progressive = false);
Bytes Webp(int w, int h, const std::vector<uint8_t>& rgb);
// The pattern's colours (0 red, 1 blue, 2 green, 3 transparent at the top-left corner
// when asked), interlaced when asked.
Bytes Gif(int w, int h, bool interlaced, bool transparentCorner);
Bytes Bmp(int w, int h, const std::vector<uint8_t>& rgb);

void Put16(Bytes& b, size_t at, int v);
void Put32(Bytes& b, size_t at, int64_t v);

}  // namespace test_images
