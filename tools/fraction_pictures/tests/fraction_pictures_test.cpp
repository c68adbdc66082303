#include "tools/fraction_pictures/fraction_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "tests/support/temp_dir.h"

namespace fp = fraction_pictures;
using fp::Figure;
using fp::Shape;

namespace {

std::string Describe(const Figure& f) {
  return std::string(fp::InfoOf(f.shape).key) + " " + std::to_string(f.shaded) + " of " +
         std::to_string(f.wholes) + " x " + std::to_string(f.parts) + " rows " +
         std::to_string(f.rows) + " colour " + std::to_string(f.colour);
}

// Figures at and near the limits of every shape, with one, two and three wholes.
std::vector<Figure> DrawableFigures() {
  return {
      {Shape::kDisc, 1, 1},           {Shape::kDisc, 20, 13},
      {Shape::kDisc, 12, 17, 2},      {Shape::kDisc, 12, 30, 3, 1, 5},
      {Shape::kBar, 1, 0},            {Shape::kBar, 20, 7},
      {Shape::kBar, 20, 45, 3},       {Shape::kRectangle, 2, 1},
      {Shape::kRectangle, 12, 5},     {Shape::kRectangle, 8, 11, 2, 1, 9},
      {Shape::kRectangle, 6, 14, 3},  {Shape::kGrid, 100, 37, 1, 10},
      {Shape::kGrid, 12, 20, 2, 3},   {Shape::kGrid, 10, 23, 3, 2, 11},
      {Shape::kGrid, 100, 150, 2, 10}, {Shape::kBalls, 30, 12},
      {Shape::kBalls, 7, 7, 1, 1, 4}, {Shape::kCubes, 30, 29},
      {Shape::kCubes, 9, 2, 1, 1, 1},
  };
}

TEST(FractionPictures, PartsOfAFigureAreAllDrawnAndEqual) {
  for (const Figure& figure : DrawableFigures()) {
    SCOPED_TRACE(Describe(figure));
    ASSERT_FALSE(fp::Problem(figure)) << *fp::Problem(figure);
    const pictures::IndexedImage map = fp::DrawPartMap(figure);
    std::map<int, long> areas;
    for (uint8_t v : map.pixels())
      if (int part = fp::PartOf(figure, v); part >= 0) ++areas[part];
    ASSERT_EQ(static_cast<int>(areas.size()), figure.parts * figure.wholes);
    EXPECT_EQ(areas.begin()->first, 0);
    const auto [smallest, largest] =
        std::ranges::minmax_element(areas, {}, [](const auto& entry) { return entry.second; });
    // Sectors share their edges with rasterised lines; cells and objects are exact copies.
    const double slack = figure.shape == Shape::kDisc ? 0.08 : 0.0;
    EXPECT_LE(largest->second, smallest->second * (1 + slack))
        << "part " << smallest->first << " has " << smallest->second << " pixels, part "
        << largest->first << " " << largest->second;
    // A pupil must see every part: none is a sliver.
    EXPECT_GE(smallest->second, 30) << "part " << smallest->first;
  }
}

TEST(FractionPictures, ExactlyTheColouredPartsTakeTheChosenColourInsideAClearFrame) {
  for (const Figure& figure : DrawableFigures()) {
    SCOPED_TRACE(Describe(figure));
    const pictures::IndexedImage map = fp::DrawPartMap(figure);
    const pictures::IndexedImage image = fp::Draw(figure);
    ASSERT_EQ(image.width(), fp::kWidth);
    ASSERT_EQ(image.height(), fp::kHeight);
    long coloured = 0;
    for (int y = 0; y < fp::kHeight; ++y)
      for (int x = 0; x < fp::kWidth; ++x) {
        const uint8_t v = map.At(x, y), c = image.At(x, y);
        if (x == 0 || y == 0 || x == fp::kWidth - 1 || y == fp::kHeight - 1) {
          ASSERT_EQ(c, fp::kFrame) << x << "," << y;
          continue;
        }
        if (x < 2 || y < 2 || x >= fp::kWidth - 2 || y >= fp::kHeight - 2) {
          ASSERT_EQ(v, fp::kOutside) << "a shape reaches the frame at " << x << "," << y;
        }
        if (v == fp::kOutside) {
          ASSERT_EQ(c, fp::kBackground) << x << "," << y;
        } else if (v == fp::kEdge) {
          ASSERT_EQ(c, fp::kOutline) << x << "," << y;
        } else if (fp::PartOf(figure, v) < figure.shaded) {
          ++coloured;
          if (figure.colour != fp::kShapeColour && figure.shape != Shape::kCubes) {
            ASSERT_EQ(c, figure.colour) << x << "," << y;
          }
          ASSERT_TRUE(fp::IsChoosableColour(c)) << x << "," << y << ": " << int(c);
        } else {
          ASSERT_EQ(c, fp::kUnshaded) << x << "," << y;
        }
      }
    EXPECT_EQ(coloured > 0, figure.shaded > 0);
  }
}

TEST(FractionPictures, CubesOfAChosenColourHaveALitTop) {
  const Figure cubes{Shape::kCubes, 4, 4, 1, 1, 4};  // red: the top is light red
  const pictures::IndexedImage image = fp::Draw(cubes);
  std::map<uint8_t, long> used;
  for (uint8_t c : image.pixels()) ++used[c];
  EXPECT_GT(used[4], 0);
  EXPECT_GT(used[12], 0);
  EXPECT_EQ(used.count(fp::kUnshaded), 0u);
}

TEST(FractionPictures, ProblemsAreToldInFrenchAndDrawNothing) {
  struct Case {
    Figure figure;
    const char* begins;
  };
  const Case cases[] = {
      {{Shape::kDisc, 0, 0}, "Le nombre de parts doit aller de 1 à 20 pour un disque"},
      {{Shape::kDisc, 21, 1}, "Le nombre de parts doit aller de 1 à 20 pour un disque"},
      {{Shape::kDisc, 13, 1, 2}, "Avec plusieurs disques"},
      {{Shape::kDisc, 4, 1, 4}, "Le nombre d'unités doit aller de 1 à 3"},
      {{Shape::kBalls, 4, 1, 2}, "Une image de boules ne montre qu'un seul ensemble"},
      {{Shape::kCubes, 31, 1}, "Le nombre de parts doit aller de 1 à 30 pour un ensemble de cubes"},
      {{Shape::kBar, 4, 9, 2}, "Le nombre de parts coloriées doit aller de 0 à 8"},
      {{Shape::kBar, 4, -1}, "Le nombre de parts coloriées"},
      {{Shape::kRectangle, 12, 1, 3}, "Trop de parts pour 3 rectangles"},
      {{Shape::kGrid, 12, 1, 1, 5}, "Le nombre de lignes du quadrillage doit diviser"},
      {{Shape::kGrid, 12, 1, 1, 0}, "Le nombre de lignes du quadrillage doit diviser"},
      {{Shape::kGrid, 100, 1, 3, 10}, "Trop de cases"},
      {{Shape::kGrid, 40, 1, 1, 1}, "Trop de cases"},
      {{Shape::kDisc, 4, 1, 1, 1, 7}, "Cette couleur est réservée"},
      {{Shape::kDisc, 4, 1, 1, 1, 16}, "Cette couleur est réservée"},
      {{static_cast<Shape>(99), 4, 1}, "Cette forme n'existe pas"},
  };
  const test_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.figure));
    const std::optional<std::string> problem = fp::Problem(c.figure);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->rfind(c.begins, 0), 0u) << *problem;
    EXPECT_TRUE(fp::EncodePcx(c.figure).empty());
    EXPECT_FALSE(fp::WritePcx(dir / "problem.pcx", c.figure));
  }
}

TEST(FractionPictures, ShapesAreFoundByKeyWithTheirLimits) {
  ASSERT_EQ(fp::Shapes().size(), 6u);
  for (const fp::ShapeInfo& info : fp::Shapes()) {
    SCOPED_TRACE(std::string(info.key));
    ASSERT_EQ(fp::FindShape(info.key), &info);
    EXPECT_EQ(&fp::InfoOf(info.shape), &info);
    // The largest whole the table promises is drawable.
    const int rows = info.shape == Shape::kGrid ? 10 : 1;
    EXPECT_FALSE(fp::Problem({info.shape, info.maxParts, 1, 1, rows}));
    EXPECT_TRUE(fp::Problem({info.shape, info.maxParts + 1, 1, 1, rows}));
    EXPECT_TRUE(fp::Problem({info.shape, 2, 1, info.maxWholes + 1}));
  }
  EXPECT_EQ(fp::FindShape("triangle"), nullptr);
  EXPECT_EQ(fp::FindShape(""), nullptr);
}

TEST(FractionPictures, PcxOfAFigureIsASixteenColourPictureOfTheBox) {
  const std::vector<uint8_t> pcx = fp::EncodePcx({Shape::kRectangle, 4, 3});
  ASSERT_GT(pcx.size(), 128u);
  EXPECT_EQ(pcx[0], 10);
  EXPECT_EQ(pcx[3], 1);   // one bit a plane
  EXPECT_EQ(pcx[65], 4);  // four planes
  EXPECT_EQ(pcx[8] | pcx[9] << 8, fp::kWidth - 1);
  EXPECT_EQ(pcx[10] | pcx[11] << 8, fp::kHeight - 1);
  const test_support::TempDir dir;
  ASSERT_TRUE(fp::WritePcx(dir / "rect.pcx", {Shape::kRectangle, 4, 3}));
}

TEST(FractionPictures, ChoosableColoursLeaveOutBlackGreysAndWhite) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(fp::IsChoosableColour(static_cast<uint8_t>(c)),
              (c >= 1 && c <= 6) || (c >= 9 && c <= 14))
        << c;
}

}  // namespace
