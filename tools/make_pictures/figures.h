// The pictures of the fractions series: what each one shows, as data, so that the
// generator draws them and the content test can check them against the series files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace make_pictures {

enum class Shape : uint8_t {
  kDisc,   // a disc cut into equal sectors, shaded clockwise from twelve o'clock
  kBand,   // a horizontal band cut into equal parts, shaded from the left
  kGrid,   // a rectangle of rows x columns equal squares, shaded in reading order
  kBalls,  // a set of equal balls, shaded in reading order
  kCubes,  // a set of equal cubes, shaded in reading order
};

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
};

// Every fraction picture is exactly the size of the exercise window's picture box.
inline constexpr int kFigureWidth = 176;
inline constexpr int kFigureHeight = 169;

// Colours of a fraction picture (standard palette indices). Every other colour is a shade.
inline constexpr uint8_t kOutline = 0;     // edges of the shapes and of their parts
inline constexpr uint8_t kBackground = 7;  // the window's own light grey
inline constexpr uint8_t kFrame = 8;       // the thin frame around the picture
inline constexpr uint8_t kUnshaded = 15;   // parts left white

std::span<const FractionFigure> FractionFigures();

// The figure drawn into `file` (compared without regard to case), or none.
const FractionFigure* FindFractionFigure(std::string_view file);

}  // namespace make_pictures
