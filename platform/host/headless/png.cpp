#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/host/hosts.h"
#include "platform/video/adapter.h"

namespace host {

// An indexed PNG: the pixels keep the frame's colour indices, and the palette gives the
// colours the monitor shows, so tests compare indices and people see the screen.
bool WritePng(const std::string& path) {
  const auto& a = video::adapter();
  if (!a.graphics() || a.width() == 0) return false;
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
  int entries = a.mode() == video::kMcga ? 256 : 16;
  png_set_IHDR(png, info, a.width(), a.height(), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(entries);
  for (int i = 0; i < entries; ++i) {
    uint32_t rgb = a.ToRgb(uint8_t(i));
    palette[i] = {png_byte(rgb >> 16), png_byte(rgb >> 8), png_byte(rgb)};
  }
  png_set_PLTE(png, info, palette.data(), entries);
  png_write_info(png, info);
  std::vector<png_byte> row(a.width());
  for (int y = 0; y < a.height(); ++y) {
    const uint8_t* src = a.pixels() + y * a.width();
    for (int x = 0; x < a.width(); ++x) row[x] = src[x] < entries ? src[x] : 0;
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace host
