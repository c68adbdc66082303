// Any photo or drawing made into an exercise picture of fraction: framed into the
// exercise window's picture box (176 x 169), its colours taken among the screen's 16
// standard ones, with error diffusion for a photo (its shades become patterns of dots)
// or without for a drawing (each colour its nearest), written as a 16-colour PCX that
// verifie accepts and fraction shows. Used by the Pictures page and `atelier --image`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/images/image_decode.h"
#include "tools/pictures/indexed_image.h"

namespace atelier {

inline constexpr int kPictureWidth = 176, kPictureHeight = 169;

// What an upload may be: bounded before anything is decoded.
images::Limits UploadLimits();

struct Framing {
  enum class Mode { kCrop, kFit };
  // Crop: the region fills the box; a region of another shape than the box is narrowed
  // around its centre to the box's shape. Fit: the whole region in the box, the rest of
  // the box in `margin`.
  Mode mode = Mode::kCrop;
  // The region taken, in thousandths of the picture's width and height.
  int left = 0, top = 0, width = 1000, height = 1000;
  uint8_t margin = 15;  // a standard colour index (15: white)
};

struct ImportOptions {
  Framing framing;
  std::optional<bool> diffusion;  // none: on for a photo, off for a drawing
};

// Why the options cannot be used (French), or none.
std::optional<std::string> OptionsProblem(const ImportOptions& options);

// True for a picture of many shades (a photo), false for one of few flat colours.
bool LooksLikePhoto(const images::RgbImage& image);

struct Imported {
  images::Format format = images::Format::kUnknown;
  int fileWidth = 0, fileHeight = 0;
  bool photo = false;      // as LooksLikePhoto judged it
  bool diffusion = false;  // as it was made
  pictures::IndexedImage picture{kPictureWidth, kPictureHeight};  // standard palette
  std::string error;       // French, for a teacher; empty on success
  bool ok() const { return error.empty(); }
};

// The picture framed and mapped from an already decoded image.
Imported MapPicture(const images::RgbImage& image, const ImportOptions& options);
// Decoded (bounded by `limits`), framed and mapped.
Imported ImportPicture(std::span<const uint8_t> bytes, const ImportOptions& options,
                       const images::Limits& limits = UploadLimits());

// The whole file (a code page 437 path), at most `limit` bytes; false with a French reason.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why);

// The 16-colour PCX of a picture of the box's size.
std::vector<uint8_t> PictureFile(const pictures::IndexedImage& picture);

}  // namespace atelier
