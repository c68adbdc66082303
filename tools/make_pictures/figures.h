// The pictures of the fractions series: what each one shows, as data, so that the
// generator draws them and the content test can check them against the series files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tools/fraction_pictures/fraction_pictures.h"

namespace make_pictures {

using fraction_pictures::Shape;

// One picture: `wholes` equal shapes, each cut into `parts` equal parts, of which the first
// `shaded` (counted across the shapes, whole after whole) are coloured. The picture shows
// the fraction shaded / parts, which may be greater than 1 when there are several wholes.
// For a set of objects, `parts` is the number of objects; for a grid, `rows` divides `parts`.
struct FractionFigure {
  std::string_view file;
  Shape shape;
  int parts;
  int shaded;
  int wholes = 1;
  int rows = 1;
  uint8_t colour = fraction_pictures::kShapeColour;

  fraction_pictures::Figure figure() const {
    return {shape, parts, shaded, wholes, rows, colour};
  }
};

// Every fraction picture is exactly the size of the exercise window's picture box.
inline constexpr int kFigureWidth = fraction_pictures::kWidth;
inline constexpr int kFigureHeight = fraction_pictures::kHeight;

// Colours of a fraction picture (standard palette indices). Every other colour is a shade.
using fraction_pictures::kBackground;
using fraction_pictures::kFrame;
using fraction_pictures::kOutline;
using fraction_pictures::kUnshaded;

std::span<const FractionFigure> FractionFigures();

// The figure drawn into `file` (compared without regard to case), or none.
const FractionFigure* FindFractionFigure(std::string_view file);

}  // namespace make_pictures
