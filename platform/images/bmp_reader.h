// BMP pictures through stb_image, built for BMP alone (no other format, no file access),
// in a file of its own: the library's header is not written to this project's warnings.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace images {

// The size the header gives; false when it is no BMP the reader takes.
bool BmpSize(std::span<const uint8_t> bytes, int& width, int& height);
// The pixels, 4 bytes each (red, green, blue, alpha), of a picture of the size BmpSize gave.
bool BmpPixels(std::span<const uint8_t> bytes, int width, int height, std::vector<uint8_t>& rgba);

}  // namespace images
