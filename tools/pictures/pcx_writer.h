// PCX files (ZSoft run-length pictures, version 5) made from indexed images: 16 colours in
// four bit planes with the palette in the header, 256 colours with the palette after the
// picture data, and the one-plane 1- and 2-bit kinds of the CGA and mono modes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/pictures/indexed_image.h"

namespace pictures {

inline constexpr std::size_t kPcxHeaderSize = 128;

// The header fields, as they are stored (little-endian words).
struct PcxHeader {
  uint8_t manufacturer = 10;
  uint8_t version = 5;
  uint8_t encoding = 1;  // run-length
  uint8_t bitsPerPixel = 1;  // per plane
  uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  uint16_t hDpi = 72, vDpi = 72;
  std::array<Rgb, 16> colours{};
  uint8_t planes = 4;
  uint16_t bytesPerLine = 0;  // per plane, even
  uint16_t paletteInfo = 1;  // colour
};

std::array<uint8_t, kPcxHeaderSize> EncodePcxHeader(const PcxHeader& header);

// Appends one decoded line (all its planes) in run-length code: runs of up to 63 equal
// bytes, and any byte of C0h or more, take a count byte C0h + n first. Runs never
// reach into the next line.
void AppendRunLength(std::span<const uint8_t> line, std::vector<uint8_t>& out);

// A whole file: the header, then each of the (yMax - yMin + 1) decoded lines of
// planes x bytesPerLine bytes taken from `lines`, then, when given, the byte 0Ch and
// the 256 colours.
std::vector<uint8_t> EncodePcx(const PcxHeader& header, std::span<const uint8_t> lines,
                               const Palette* trailingPalette = nullptr);

// Where the picture says it goes on the screen (the header's Xmin and Ymin).
struct PcxPlacement {
  int x = 0, y = 0;
};

// The encoders answer an empty vector when the picture does not fit the header's words.
// 16 colours: index bits 0..3 in planes 0..3; the header holds palette entries 0..15.
std::vector<uint8_t> EncodePcx16(const IndexedImage& image, PcxPlacement at = {});
// 256 colours: one byte a pixel, the palette after the data (and its first 16 colours in
// the header too).
std::vector<uint8_t> EncodePcx256(const IndexedImage& image, PcxPlacement at = {});
// One plane of 1 or 2 bits a pixel (the low bits of each index), leftmost pixel in the
// high bits.
std::vector<uint8_t> EncodePcxPacked(const IndexedImage& image, int bitsPerPixel,
                                     PcxPlacement at = {});

// The same, written to a file; false when the picture cannot be encoded or written.
bool WritePcx16(const std::string& path, const IndexedImage& image, PcxPlacement at = {});
bool WritePcx256(const std::string& path, const IndexedImage& image, PcxPlacement at = {});

// Writes bytes to a file, replacing it; false on any failure.
bool SaveBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace pictures
