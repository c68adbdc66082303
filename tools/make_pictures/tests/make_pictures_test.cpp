/*
 * Checks the pictures at three levels: the part map and colours of every figure in the table, the
 * lookup of names in the catalogue, and the built program run as a separate process. The figure
 * tests compare the finished image with its part map pixel by pixel, so a new table entry is
 * covered without a new test. Only the last test touches the disk, in a directory of its own under
 * the current one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tools/make_pictures/catalogue.h"
#include "tools/make_pictures/figures.h"
#include "tools/make_pictures/fraction_drawing.h"

namespace fs = std::filesystem;
using namespace make_pictures;

namespace {

// Labels failures inside the loops with the figure at fault, as in "c04.pcx (5 of 2 x 4)".
std::string Describe(const FractionFigure& f) {
  return std::string(f.file) + " (" + std::to_string(f.shaded) + " of " + std::to_string(f.wholes) +
         " x " + std::to_string(f.parts) + ")";
}

// Pixels of each part in the figure's part map.
std::map<int, long> PartAreas(const FractionFigure& figure) {
  const pictures::IndexedImage map = DrawPartMap(figure);
  std::map<int, long> areas;
  // Outlines and outside give -1 and are left out. A cube's three faces add up under one part, and
  // a part with no pixels gets no entry at all.
  for (uint8_t v : map.pixels())
    if (int part = PartOf(figure, v); part >= 0) ++areas[part];
  return areas;
}

TEST(FractionFigures, AllPartsOfAFigureAreDrawnAndEqual) {
  for (const FractionFigure& figure : FractionFigures()) {
    SCOPED_TRACE(Describe(figure));
    const std::map<int, long> areas = PartAreas(figure);
    // Catches parts that vanished or were painted over. It must stop the test here, since an empty
    // map has no first entry to read below.
    ASSERT_EQ(static_cast<int>(areas.size()), figure.parts * figure.wholes);
    EXPECT_EQ(areas.begin()->first, 0);
    const auto [smallest, largest] =
        std::ranges::minmax_element(areas, {}, [](const auto& entry) { return entry.second; });
    // Sectors share their edges with rasterised lines, cells and objects are exact copies.
    const double slack = figure.shape == Shape::kDisc ? 0.04 : 0.0;
    // With no slack the largest may not exceed the smallest, so all areas must be equal; discs may
    // differ by 4 percent.
    EXPECT_LE(largest->second, smallest->second * (1 + slack))
        << "part " << smallest->first << " has " << smallest->second << " pixels, part "
        << largest->first << " " << largest->second;
  }
}

TEST(FractionFigures, ExactlyTheFirstShadedPartsAreColouredAndTheShapesClearTheFrame) {
  for (const FractionFigure& figure : FractionFigures()) {
    SCOPED_TRACE(Describe(figure));
    const pictures::IndexedImage map = DrawPartMap(figure);
    const pictures::IndexedImage image = DrawFraction(figure);
    ASSERT_EQ(image.width(), kFigureWidth);
    ASSERT_EQ(image.height(), kFigureHeight);
    for (int y = 0; y < kFigureHeight; ++y)
      for (int x = 0; x < kFigureWidth; ++x) {
        const uint8_t v = map.At(x, y), c = image.At(x, y);
        // Two pixels deep: the frame itself and one clear pixel inside it. Colours are not
        // compared here, because the frame is in the image but not in the map.
        const bool border = x < 2 || y < 2 || x >= kFigureWidth - 2 || y >= kFigureHeight - 2;
        if (border) {
          ASSERT_EQ(v, kOutside) << "a shape reaches the frame at " << x << "," << y;
          continue;
        }
        if (v == kOutside)
          ASSERT_EQ(c, kBackground) << x << "," << y;
        else if (v == kEdge)
          ASSERT_EQ(c, kOutline) << x << "," << y;
        else if (PartOf(figure, v) < figure.shaded)
          ASSERT_TRUE(c != kUnshaded && c != kOutline && c != kBackground && c != kFrame)
              << x << "," << y;
        else
          ASSERT_EQ(c, kUnshaded) << x << "," << y;
      }
  }
}

TEST(Catalogue, DrawsEveryBundledNameWhateverItsCaseAndNothingElse) {
  struct Case {
    const char* file;
    bool drawn;
    int width, height;
  };
  // The rejected names are one beyond the first series, a real name cut short, and an empty one;
  // their sizes are not compared.
  const Case cases[] = {
      {"f01.pcx", true, kFigureWidth, kFigureHeight},
      {"C16.PCX", true, kFigureWidth, kFigureHeight},
      {"titre_f.pcx", true, 384, 40},
      {"procroix.pcx", true, 32, 32},
      {"pourtemp.xgf", true, 64, 48},
      {"zibelot.XGF", true, 72, 96},
      {"f21.pcx", false, 0, 0},
      {"f01.pc", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto picture = DrawBundledPicture(c.file);
    ASSERT_EQ(picture.has_value(), c.drawn);
    // An empty result has no image to measure.
    if (!picture) continue;
    EXPECT_EQ(picture->image.width(), c.width);
    EXPECT_EQ(picture->image.height(), c.height);
  }
}

TEST(MakePictures, WritesTheNamedPicturesAndStopsOnAnUnknownName) {
  const fs::path dir = fs::current_path() / "make_pictures_output";
  // Clears what an interrupted run may have left, so that old files cannot satisfy the checks.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tool = MAKE_PICTURES_PATH;
  // The mixed case must survive: the program looks the name up without regard to case but writes
  // the file under the name as given.
  EXPECT_EQ(std::system((tool + " " + dir.string() + " f03.pcx Zibelot.xgf").c_str()), 0);
  // A PCX header alone takes 128 bytes, so a larger file also holds image data.
  EXPECT_GT(fs::file_size(dir / "f03.pcx"), 128u);
  // Four planes of 96 rows at 9 bytes make 3456, and 6 more bytes give 3462.
  EXPECT_EQ(fs::file_size(dir / "Zibelot.xgf"), 4u * 96 * 9 + 6);  // 72 pixels: 9 bytes a plane row
  // The known name comes first, so the failure must come from the second. The expected message is
  // sent to /dev/null to keep the test log quiet.
  EXPECT_NE(std::system((tool + " " + dir.string() + " f04.pcx nothing.pcx 2>/dev/null").c_str()),
            0);
  EXPECT_FALSE(fs::exists(dir / "nothing.pcx"));
  fs::remove_all(dir);
}

}  // namespace
