// Photos and drawings of any format the workshop takes (PNG, JPEG, GIF, BMP, WebP, and
// what only looks like one), decoded under the upload's bounds and under small ones, full
// size and reduced: a picture is refused or read, with every pixel it announces.
#include "fuzz/fuzz_input.h"
#include "platform/images/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  images::Limits limits;
  limits.maxPixels = 4'000'000;  // a fuzzing run keeps its memory
  limits.maxSide = 8000;
  limits.reduceTo = int(fuzz::Hash(data, size) % 400);
  for (const images::Limits& l : {limits, images::Limits{size, 4096, 64, 0}}) {
    const images::Decoded d = images::Decode(bytes, l);
    if (!d.ok()) {
      fuzz::Check(d.image.rgb.empty() && !d.error.empty(), "a refused picture has no pixels");
      continue;
    }
    fuzz::Check(d.image.width > 0 && d.image.height > 0, "a picture read has a size");
    fuzz::Check(d.image.rgb.size() == size_t(d.image.width) * size_t(d.image.height) * 3,
                "every pixel of the picture");
    fuzz::Check(uint64_t(d.fileWidth) * uint64_t(d.fileHeight) <= l.maxPixels, "the bound in pixels");
  }
  return 0;
}
