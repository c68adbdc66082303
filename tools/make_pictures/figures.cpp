#include "tools/make_pictures/figures.h"

#include <algorithm>
#include <cctype>

namespace make_pictures {
namespace {

constexpr FractionFigure kFigures[] = {
    // First series (FRACTION.DAT): halves and quarters, then thirds to tenths, then
    // pictures whose parts must be grouped to find the simplest fraction.
    {"f01.pcx", Shape::kDisc, 2, 1},
    {"f02.pcx", Shape::kBand, 2, 1},
    {"f03.pcx", Shape::kDisc, 4, 1},
    {"f04.pcx", Shape::kGrid, 4, 3, 1, 2},
    {"f05.pcx", Shape::kBalls, 4, 1},
    {"f06.pcx", Shape::kDisc, 3, 1},
    {"f07.pcx", Shape::kBand, 3, 2},
    {"f08.pcx", Shape::kDisc, 5, 2},
    {"f09.pcx", Shape::kBand, 5, 4},
    {"f10.pcx", Shape::kDisc, 6, 5},
    {"f11.pcx", Shape::kCubes, 8, 3},
    {"f12.pcx", Shape::kDisc, 8, 7},
    {"f13.pcx", Shape::kBand, 10, 3},
    {"f14.pcx", Shape::kGrid, 10, 7, 1, 2},
    {"f15.pcx", Shape::kDisc, 4, 2},
    {"f16.pcx", Shape::kBand, 6, 2},
    {"f17.pcx", Shape::kGrid, 8, 6, 1, 2},
    {"f18.pcx", Shape::kBalls, 10, 4},
    {"f19.pcx", Shape::kGrid, 12, 8, 1, 3},
    {"f20.pcx", Shape::kGrid, 16, 4, 1, 4},
    // Second series (FRACTCM2.DAT): tenths and hundredths, fractions above 1, simplest forms.
    {"c01.pcx", Shape::kBand, 8, 5},
    {"c02.pcx", Shape::kDisc, 10, 7},
    {"c03.pcx", Shape::kGrid, 100, 23, 1, 10},
    {"c04.pcx", Shape::kDisc, 4, 5, 2},
    {"c05.pcx", Shape::kBand, 3, 7, 3},
    {"c06.pcx", Shape::kDisc, 2, 3, 2},
    {"c07.pcx", Shape::kGrid, 12, 9, 1, 3},
    {"c08.pcx", Shape::kBand, 12, 10},
    {"c09.pcx", Shape::kCubes, 15, 6},
    {"c10.pcx", Shape::kGrid, 100, 25, 1, 10},
    {"c11.pcx", Shape::kDisc, 12, 4},
    {"c12.pcx", Shape::kBalls, 20, 14},
    {"c13.pcx", Shape::kGrid, 100, 60, 1, 10},
    {"c14.pcx", Shape::kCubes, 24, 18},
    {"c15.pcx", Shape::kBand, 9, 6},
    {"c16.pcx", Shape::kDisc, 6, 15, 3},
    // DISQUES.DAT (CE2): parts of a disc.
    {"di01.pcx", Shape::kDisc, 2, 1},
    {"di02.pcx", Shape::kDisc, 4, 1},
    {"di03.pcx", Shape::kDisc, 4, 3},
    {"di04.pcx", Shape::kDisc, 3, 1},
    {"di05.pcx", Shape::kDisc, 3, 2},
    {"di06.pcx", Shape::kDisc, 6, 1},
    {"di07.pcx", Shape::kDisc, 6, 5},
    {"di08.pcx", Shape::kDisc, 5, 2},
    {"di09.pcx", Shape::kDisc, 8, 3},
    {"di10.pcx", Shape::kDisc, 8, 5},
    {"di11.pcx", Shape::kDisc, 10, 7},
    {"di12.pcx", Shape::kDisc, 12, 5},
    // BANDES.DAT (CE2): parts of rectangles and bars.
    {"re01.pcx", Shape::kRectangle, 4, 1},
    {"re02.pcx", Shape::kRectangle, 3, 2},
    {"re03.pcx", Shape::kBar, 5, 3},
    {"re04.pcx", Shape::kBar, 2, 1},
    {"re05.pcx", Shape::kRectangle, 6, 1},
    {"re06.pcx", Shape::kBar, 8, 5},
    {"re07.pcx", Shape::kRectangle, 5, 4},
    {"re08.pcx", Shape::kBar, 7, 2},
    {"re09.pcx", Shape::kRectangle, 8, 7},
    {"re10.pcx", Shape::kBar, 9, 4},
    {"re11.pcx", Shape::kRectangle, 12, 5},
    {"re12.pcx", Shape::kBar, 10, 9},
    // QUADRIL.DAT (CM1): squares of a grid.
    {"qu01.pcx", Shape::kGrid, 4, 1, 1, 2},
    {"qu02.pcx", Shape::kGrid, 6, 5, 1, 2},
    {"qu03.pcx", Shape::kGrid, 9, 4, 1, 3},
    {"qu04.pcx", Shape::kGrid, 10, 3, 1, 2},
    {"qu05.pcx", Shape::kGrid, 12, 7, 1, 3},
    {"qu06.pcx", Shape::kGrid, 15, 8, 1, 3},
    {"qu07.pcx", Shape::kGrid, 16, 5, 1, 4},
    {"qu08.pcx", Shape::kGrid, 20, 9, 1, 4},
    {"qu09.pcx", Shape::kGrid, 24, 11, 1, 4},
    {"qu10.pcx", Shape::kGrid, 25, 12, 1, 5},
    {"qu11.pcx", Shape::kGrid, 100, 37, 1, 10},
    {"qu12.pcx", Shape::kGrid, 100, 9, 1, 10},
    // OBJETS.DAT (CM1): sets of balls and cubes.
    {"ob01.pcx", Shape::kBalls, 3, 1},
    {"ob02.pcx", Shape::kBalls, 5, 2},
    {"ob03.pcx", Shape::kCubes, 4, 3},
    {"ob04.pcx", Shape::kBalls, 6, 1},
    {"ob05.pcx", Shape::kCubes, 7, 4},
    {"ob06.pcx", Shape::kBalls, 8, 3},
    {"ob07.pcx", Shape::kCubes, 9, 2, 1, 1, 1},
    {"ob08.pcx", Shape::kBalls, 10, 7},
    {"ob09.pcx", Shape::kCubes, 12, 5, 1, 1, 4},
    {"ob10.pcx", Shape::kBalls, 15, 4},
    {"ob11.pcx", Shape::kCubes, 20, 9},
    {"ob12.pcx", Shape::kBalls, 24, 7},
    // PLUSDUN.DAT (CM1): fractions above 1, in two or three wholes.
    {"pu01.pcx", Shape::kDisc, 2, 3, 2, 1},
    {"pu02.pcx", Shape::kDisc, 4, 5, 2, 1},
    {"pu03.pcx", Shape::kDisc, 4, 7, 2, 1},
    {"pu04.pcx", Shape::kBar, 3, 4, 2, 1},
    {"pu05.pcx", Shape::kBar, 3, 7, 3, 1},
    {"pu06.pcx", Shape::kRectangle, 2, 5, 3, 1},
    {"pu07.pcx", Shape::kDisc, 3, 8, 3, 1},
    {"pu08.pcx", Shape::kGrid, 10, 13, 2, 2},
    {"pu09.pcx", Shape::kBar, 5, 6, 2, 1},
    {"pu10.pcx", Shape::kRectangle, 4, 9, 3, 1},
    {"pu11.pcx", Shape::kDisc, 6, 11, 2, 1},
    {"pu12.pcx", Shape::kBar, 8, 11, 2, 1},
    // EGALES.DAT (CM2): pictures of fractions that are not in lowest terms.
    {"eg01.pcx", Shape::kDisc, 4, 2, 1, 1, 11},
    {"eg02.pcx", Shape::kBar, 6, 4, 1, 1, 11},
    {"eg03.pcx", Shape::kRectangle, 8, 6, 1, 1, 11},
    {"eg04.pcx", Shape::kGrid, 10, 4, 1, 2, 11},
    {"eg05.pcx", Shape::kDisc, 8, 2, 1, 1, 11},
    {"eg06.pcx", Shape::kBalls, 12, 8, 1, 1, 11},
    {"eg07.pcx", Shape::kGrid, 12, 3, 1, 3, 11},
    {"eg08.pcx", Shape::kBar, 10, 5, 1, 1, 11},
    {"eg09.pcx", Shape::kCubes, 15, 6, 1, 1, 1},
    {"eg10.pcx", Shape::kGrid, 100, 75, 1, 10, 11},
    {"eg11.pcx", Shape::kDisc, 12, 10, 1, 1, 11},
    {"eg12.pcx", Shape::kDisc, 4, 6, 2, 1, 11},
};

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::span<const FractionFigure> FractionFigures() { return kFigures; }

const FractionFigure* FindFractionFigure(std::string_view file) {
  for (const FractionFigure& f : kFigures)
    if (SameName(f.file, file)) return &f;
  // Names of another length never match, so an empty or shortened name ends here.
  return nullptr;
}

}  // namespace make_pictures
