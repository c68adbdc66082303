/*
 * Draws a bundled picture found by its file name and writes it in the format that goes with it.
 * DrawBundledPicture tries the fraction figures first, then the kDecor table, and returns nothing
 * for an unknown name. Its result carries the format from which WriteBundledPicture picks the
 * writer.
 */
#include "tools/make_pictures/catalogue.h"

#include <algorithm>
#include <cctype>

#include "tools/make_pictures/decor.h"
#include "tools/make_pictures/figures.h"
#include "tools/make_pictures/fraction_drawing.h"
#include "tools/pictures/pcx_writer.h"
#include "tools/pictures/xgf_writer.h"

namespace make_pictures {
namespace {

struct Decor {
  std::string_view file;
  FileFormat format;
  // A function rather than an image, so a picture is drawn only when asked for.
  pictures::IndexedImage (*draw)();
};

constexpr Decor kDecor[] = {
    {"titre_f.pcx", FileFormat::kPcx16, DrawTitle},
    {"procroix.pcx", FileFormat::kPcx16, DrawPaletteSource},
    {"pourtemp.xgf", FileFormat::kXgf, DrawBoardTile},
    {"Zibelot.xgf", FileFormat::kXgf, DrawLogo},
};

// Ignores case, so "ZIBELOT.XGF" finds "Zibelot.xgf". The casts are needed because tolower is
// undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<BundledPicture> DrawBundledPicture(std::string_view file) {
  if (const FractionFigure* figure = FindFractionFigure(file))
    return BundledPicture{FileFormat::kPcx16, DrawFraction(*figure)};
  for (const Decor& d : kDecor)
    if (SameName(d.file, file)) return BundledPicture{d.format, d.draw()};
  return std::nullopt;
}

bool WriteBundledPicture(const BundledPicture& picture, const std::string& path) {
  switch (picture.format) {
    case FileFormat::kPcx16: return pictures::WritePcx16(path, picture.image);
    case FileFormat::kXgf: return pictures::WriteXgf(path, picture.image);
  }
  // Reached only if format holds a value outside the cases above.
  return false;
}

}  // namespace make_pictures
