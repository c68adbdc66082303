// Every picture the generator draws, by the file name the programs open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/pictures/indexed_image.h"

namespace make_pictures {

enum class FileFormat { kPcx16, kXgf };

struct BundledPicture {
  FileFormat format;
  pictures::IndexedImage image;
};

// The picture for `file` (names compared without regard to case, as the programs open
// them), or none when no picture of that name is drawn.
std::optional<BundledPicture> DrawBundledPicture(std::string_view file);

// Writes the picture in its format; false when the file cannot be written.
bool WriteBundledPicture(const BundledPicture& picture, const std::string& path);

}  // namespace make_pictures
