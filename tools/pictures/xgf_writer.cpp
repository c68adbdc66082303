/*
 * Builds image blocks in memory, joins them and saves the result through the PCX writer's
 * SaveBytes. One refused image empties the whole result, and WriteXgf then answers false without
 * opening the file, as it does for an empty list.
 */
#include "tools/pictures/xgf_writer.h"

#include "tools/pictures/bytes.h"
#include "tools/pictures/pcx_writer.h"

namespace pictures {
namespace {
constexpr int kPlanes = 4;
constexpr long kMaxSide = 65536;  // W - 1 and H - 1 are words
}  // namespace

std::vector<uint8_t> EncodeXgfBlock(const IndexedImage& image) {
  if (image.width() > kMaxSide || image.height() > kMaxSide) return {};
  // Subtracting 1 first keeps full bytes exact: 8 pixels give 1 byte, 9 give 2.
  const std::size_t e = std::size_t(image.width() - 1) / 8 + 1;
  // The zero fill also supplies the two closing bytes, which nothing below writes.
  std::vector<uint8_t> out(4 + kPlanes * e * image.height() + 2, 0);
  detail::PutWord(&out[0], unsigned(image.width() - 1));
  detail::PutWord(&out[2], unsigned(image.height() - 1));
  for (int y = 0; y < image.height(); ++y)
    for (int p = 0; p < kPlanes; ++p)
      detail::PackPlaneRow(image, y, p, &out[4 + (std::size_t(y) * kPlanes + p) * e]);
  return out;
}

std::vector<uint8_t> EncodeXgf(std::span<const IndexedImage> images) {
  std::vector<uint8_t> out;
  for (const IndexedImage& image : images) {
    const auto block = EncodeXgfBlock(image);
    if (block.empty()) return {};
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

bool WriteXgf(const std::string& path, std::span<const IndexedImage> images) {
  const auto bytes = EncodeXgf(images);
  return !bytes.empty() && SaveBytes(path, bytes);
}

bool WriteXgf(const std::string& path, const IndexedImage& image) {
  // The span refers to the caller's image for the length of the call, so no picture is copied.
  return WriteXgf(path, std::span<const IndexedImage>(&image, 1));
}

}  // namespace pictures
