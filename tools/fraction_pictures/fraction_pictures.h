// Pictures of fractions: a disc, a bar, a rectangle, a grid or a set of objects cut into
// equal parts, some of them coloured, in one to three equal wholes, as a 16-colour image
// of the fractions window's picture box. A figure is first drawn as a map of its parts,
// then coloured: the map is what makes the coloured share exact and checkable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pictures/indexed_image.h"

namespace fraction_pictures {

// Every picture is exactly the size of the exercise window's picture box.
inline constexpr int kWidth = 176;
inline constexpr int kHeight = 169;

enum class Shape : uint8_t {
  kDisc,       // a disc cut into equal sectors, coloured clockwise from twelve o'clock
  kBar,        // a long horizontal bar cut into equal parts, coloured from the left
  kGrid,       // a rectangle of rows x columns equal squares, coloured in reading order
  kBalls,      // a set of equal balls, coloured in reading order
  kCubes,      // a set of equal cubes, coloured in reading order
  kRectangle,  // a rectangle cut into equal upright strips, coloured from the left
  kBand = kBar,
};

// Colours of a picture (standard palette indices). Every other colour is a shade.
inline constexpr uint8_t kOutline = 0;     // edges of the shapes and of their parts
inline constexpr uint8_t kBackground = 7;  // the window's own light grey
inline constexpr uint8_t kFrame = 8;       // the thin frame around the picture
inline constexpr uint8_t kUnshaded = 15;   // parts left white
// As a figure's colour: the shape's own (light red discs, light blue bars, light green
// grids, light magenta balls, green cubes, yellow rectangles).
inline constexpr uint8_t kShapeColour = 0;

// `wholes` equal shapes, each cut into `parts` equal parts, of which the first `shaded`
// (counted across the shapes, whole after whole) are coloured: the picture shows
// shaded / parts, above 1 when several wholes are coloured. For a set of objects, `parts`
// is the number of objects; for a grid, `rows` divides `parts`.
struct Figure {
  Shape shape = Shape::kDisc;
  int parts = 2;
  int shaded = 1;
  int wholes = 1;
  int rows = 1;
  uint8_t colour = kShapeColour;
};

// For a form: a stable key, the French name a teacher reads, and the most parts of one
// whole and the most wholes the shape is drawn with.
struct ShapeInfo {
  Shape shape;
  std::string_view key, name;
  int maxParts, maxWholes;
};
std::span<const ShapeInfo> Shapes();
const ShapeInfo* FindShape(std::string_view key);  // none for an unknown key
const ShapeInfo& InfoOf(Shape shape);

// The colours a coloured part may take: 1-6 and 9-14. Black, the greys and white belong
// to the outlines, the background, the frame and the white parts.
bool IsChoosableColour(uint8_t colour);

// Why the figure cannot be drawn, in French for a teacher; none when it can.
std::optional<std::string> Problem(const Figure& figure);

// Values of a part map: 0 outside every shape, kEdge on the outlines, otherwise
// 1 + part x FacesPerPart + face, parts counted across the wholes in shading order.
inline constexpr uint8_t kOutside = 0;
inline constexpr uint8_t kEdge = 255;

// A cube shows three faces (front, top, side); every other part is one region.
int FacesPerPart(Shape shape);

// Pre: !Problem(figure).
pictures::IndexedImage DrawPartMap(const Figure& figure);

// The part a map value belongs to, or -1 for the outside and the edges.
int PartOf(const Figure& figure, uint8_t mapValue);

// The picture: kWidth x kHeight, standard palette. Pre: !Problem(figure).
pictures::IndexedImage Draw(const Figure& figure);

// The picture as a 16-colour PCX file; empty when the figure has a problem.
std::vector<uint8_t> EncodePcx(const Figure& figure);
// False when the figure has a problem or the file cannot be written.
bool WritePcx(const std::string& path, const Figure& figure);

}  // namespace fraction_pictures
