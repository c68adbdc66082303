/*
 * Holds the fraction figures as one constant table and looks them up by file name. Callers get a
 * view of the table or a pointer into it, never a copy, so both stay valid for the whole run and
 * nothing needs to be freed.
 */
#include "tools/make_pictures/figures.h"

#include <algorithm>
#include <cctype>

namespace make_pictures {
namespace {

// Values follow the field order: file, shape, parts, shaded, wholes, rows. Grids spell out wholes
// = 1 only to reach rows. Keep it at 1 for grids, balls and cubes, whose drawing ignores it; discs
// have places for at most three.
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
