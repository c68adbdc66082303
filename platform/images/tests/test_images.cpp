#include "platform/images/tests/test_images.h"

#include <cstdio>
#include <cstdlib>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

namespace test_images {
namespace {
int WriteGif(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}
}  // namespace


// w x h: the left half red, the right half blue, green bottom rows.
std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      if (y >= h - 4) p[0] = 0, p[1] = 200, p[2] = 0;
      else if (x < w / 2) p[0] = 220, p[1] = 20, p[2] = 20;
      else p[0] = 20, p[1] = 20, p[2] = 220;
    }
  return rgb;
}

Bytes Png(int w, int h, const std::vector<uint8_t>& rgb) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(w);
  png.height = png_uint_32(h);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), 0, nullptr);
  out.resize(size);
  return out;
}

Bytes Jpeg(int w, int h, const std::vector<uint8_t>& rgb, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(info.next_scanline) * w * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

Bytes Webp(int w, int h, const std::vector<uint8_t>& rgb) {
  uint8_t* output = nullptr;
  size_t size = WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &output);
  Bytes out(output, output + size);
  WebPFree(output);
  return out;
}

// Colours 0 red, 1 blue, 2 green, 3 a transparent one; interlaced when asked.
Bytes Gif(int w, int h, bool interlaced, bool transparentCorner) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGif, &error);
  GifColorType colours[4] = {{220, 20, 20}, {20, 20, 220}, {0, 200, 0}, {1, 2, 3}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, w, h, 2, 0, map);
  if (transparentCorner) {
    GifByteType control[4] = {1, 0, 0, 3};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr);
  std::vector<GifPixelType> line(static_cast<size_t>(w));
  auto row = [&](int y) {
    for (int x = 0; x < w; ++x) line[size_t(x)] = y >= h - 4 ? 2 : x < w / 2 ? 0 : 1;
    if (transparentCorner && y == 0) line[0] = 3;
    EGifPutLine(gif, line.data(), w);
  };
  if (interlaced) {
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < h; y += step) row(y);
  } else {
    for (int y = 0; y < h; ++y) row(y);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

void Put16(Bytes& b, size_t at, int v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
void Put32(Bytes& b, size_t at, int64_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// A 24-bit BMP, rows bottom up, each padded to 4 bytes.
Bytes Bmp(int w, int h, const std::vector<uint8_t>& rgb) {
  const int stride = (w * 3 + 3) / 4 * 4;
  Bytes b(54 + size_t(stride) * h, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, int64_t(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, w);
  Put32(b, 22, h);
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      uint8_t* q = &b[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];
      q[0] = p[2], q[1] = p[1], q[2] = p[0];
    }
  return b;
}

}  // namespace test_images
