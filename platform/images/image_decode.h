// Photos and drawings of the usual formats read from memory: PNG (libpng), JPEG
// (libjpeg-turbo), GIF (giflib), WebP (libwebp), BMP (stb_image, BMP only). What is read
// comes from outside: the bytes are bounded by the caller, the picture's size is read from
// its header and refused before anything is decoded, and every failure is a French
// sentence for a teacher, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace images {

enum class Format { kUnknown, kPng, kJpeg, kGif, kBmp, kWebp, kHeif };

// The format told by the first bytes, whatever the file's name.
Format Sniff(std::span<const uint8_t> bytes);
std::string_view FormatName(Format format);  // "PNG", "JPEG"...

struct Limits {
  size_t maxBytes = size_t(32) << 20;
  // Of the picture the file holds, read from its header before decoding.
  uint64_t maxPixels = 40'000'000;
  int maxSide = 20'000;
  // A format that can decode at a reduced size (JPEG by 1/2, 1/4, 1/8; WebP by any
  // factor) decodes at the smallest size whose both sides still reach this; 0: full size.
  int reduceTo = 0;
};

// 3 bytes a pixel (red, green, blue), row by row; transparent parts laid over white.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
};

struct Decoded {
  Format format = Format::kUnknown;
  int fileWidth = 0, fileHeight = 0;  // as the file holds it, before any reduction
  RgbImage image;                     // upright: a photo's EXIF orientation is applied
  std::string error;                  // French (UTF-8), for a teacher; empty on success
  bool ok() const { return error.empty(); }
};

Decoded Decode(std::span<const uint8_t> bytes, const Limits& limits = {});

// A PNG file of the picture (for a page to show it); empty when it cannot be made.
std::vector<uint8_t> EncodePng(const RgbImage& image);

}  // namespace images
