#include <png.h>

#include <cstdio>
#include <cstdint>
#include <vector>

#include "platform/colours/colour_map.h"
#include "platform/host/hosts.h"
#include "platform/video/adapter.h"

namespace host {

bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const std::vector<uint32_t>& palette, int transparent) {
  int entries = int(palette.size());
  if (width <= 0 || height <= 0 || entries < 1 || entries > 256) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours(entries);
  for (int i = 0; i < entries; ++i) {
    // 0x112233 becomes red 0x11, green 0x22, blue 0x33; the cast drops the higher bits.
    colours[i] = {png_byte(palette[i] >> 16), png_byte(palette[i] >> 8), png_byte(palette[i])};
  }
  png_set_PLTE(png, info, colours.data(), entries);
  std::vector<png_byte> alpha;
  if (transparent >= 0 && transparent < entries) {
    // tRNS lists alpha from entry 0, and entries past its end are opaque, so it can stop at the
    // transparent one: index 3 gives 255, 255, 255, 0.
    alpha.assign(size_t(transparent) + 1, 255);
    alpha[transparent] = 0;
    png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
  }
  png_write_info(png, info);
  std::vector<png_byte> row(width);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = pixels + size_t(y) * width;
    for (int x = 0; x < width; ++x) row[x] = src[x] < entries ? src[x] : 0;
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
  return std::fclose(f) == 0;
}

// The pixels keep the frame's colour indices, and the palette gives the colours the
// monitor shows (through the colour mode), so tests compare indices and people see the
// screen.
bool WritePng(const std::string& path) {
  const auto& a = video::adapter();
  if (!a.graphics() || a.width() == 0) return false;
  std::vector<uint32_t> palette(a.mode() == video::kMcga ? 256 : 16);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = colours::Presented(a.ToRgb(uint8_t(i)));
  return WriteIndexedPng(path, a.width(), a.height(), a.pixels(), palette);
}

}  // namespace host
