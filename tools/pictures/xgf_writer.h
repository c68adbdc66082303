// XGF image files: image blocks in the graphics library's image layout, back to back.
// A block is word W - 1, word H - 1, then for every row the four plane rows of
// (W - 1) / 8 + 1 bytes (planes 0, 1, 2, 3; bit 7 is the leftmost pixel; unused bits 0),
// then two bytes 0: 4 x H x E + 6 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/pictures/indexed_image.h"

namespace pictures {

// The colour index's bits 0..3 go to planes 0..3. Pictures wider or higher than 65536
// pixels answer an empty vector.
std::vector<uint8_t> EncodeXgfBlock(const IndexedImage& image);
// The blocks of the images in order: image 1 first.
std::vector<uint8_t> EncodeXgf(std::span<const IndexedImage> images);

bool WriteXgf(const std::string& path, std::span<const IndexedImage> images);
bool WriteXgf(const std::string& path, const IndexedImage& image);

}  // namespace pictures
