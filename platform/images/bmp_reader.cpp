#include "platform/images/bmp_reader.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 20000
#include <stb/stb_image.h>

namespace images {

bool BmpSize(std::span<const uint8_t> bytes, int& width, int& height) {
  if (bytes.size() > size_t(INT_MAX)) return false;
  int channels = 0;
  return stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels) == 1;
}

bool BmpPixels(std::span<const uint8_t> bytes, int width, int height, std::vector<uint8_t>& rgba) {
  if (bytes.size() > size_t(INT_MAX)) return false;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return false;
  const bool same = w == width && h == height;
  if (same) rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return same;
}

}  // namespace images
