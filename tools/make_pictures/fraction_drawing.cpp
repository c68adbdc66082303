/*
 * Turns a figure into a picture in two passes over images of equal size. The first pass picks a
 * drawing routine by shape and writes a region number into every pixel of every part, then lays
 * the outlines over them. The second reads those numbers back and chooses a colour from the part's
 * position in the shading order. Region, PartOf and the face calculation in DrawFraction must
 * therefore keep to the same numbering.
 */
#include "tools/make_pictures/fraction_drawing.h"

#include <algorithm>
#include <vector>

namespace make_pictures {
namespace {

using pictures::IndexedImage;

// The shapes keep clear of the frame by this many pixels.
constexpr int kMargin = 6;
// 176 - 12 = 164 wide and, below, 169 - 12 = 157 high.
constexpr int kAreaWidth = kFigureWidth - 2 * kMargin;
constexpr int kAreaHeight = kFigureHeight - 2 * kMargin;

// For cubes, part 2 seen from the side is 1 + 2 * 3 + 2 = 9. Numbers start at 1 to leave 0 for the
// outside; a result of 255 would read as an edge, and larger ones would wrap.
uint8_t Region(const FractionFigure& figure, int part, int face = 0) {
  return static_cast<uint8_t>(1 + part * FacesPerPart(figure.shape) + face);
}

struct Circle {
  int cx, cy, radius;
};

// One disc fills the area; two stand side by side; three make a triangle.
std::vector<Circle> DiscPlaces(int wholes) {
  const int cx = kFigureWidth / 2, cy = kFigureHeight / 2;
  switch (wholes) {
    // The height decides: 157 / 2 - 2 gives a radius of 76.
    case 1: return {{cx, cy, std::min(kAreaWidth, kAreaHeight) / 2 - 2}};
    case 2: return {{cx - 44, cy, 40}, {cx + 44, cy, 40}};
    // Reached for every count but 1 and 2, so wholes must not exceed 3.
    default: return {{cx - 42, cy - 40, 38}, {cx + 42, cy - 40, 38}, {cx, cy + 41, 38}};
  }
}

void DrawDiscs(const FractionFigure& figure, IndexedImage& map) {
  const double step = 360.0 / figure.parts;
  // Not reset between discs: with 6 parts a disc, the second disc starts at part 6, so 15 shaded
  // parts fill two discs and half of the third.
  int part = 0;
  for (const Circle& c : DiscPlaces(figure.wholes)) {
    // Part i covers the i-th step clockwise from twelve o'clock.
    for (int i = 0; i < figure.parts; ++i, ++part)
      map.FillSector(c.cx, c.cy, c.radius, 90 - (i + 1) * step, 90 - i * step,
                     Region(figure, part));
    // An undivided disc gets no radius line, which would look like a cut.
    if (figure.parts > 1)
      for (int i = 0; i < figure.parts; ++i) {
        // Neighbouring sectors both claim their common boundary, and the later one wins there;
        // these lines are drawn afterwards to cover it.
        pictures::Point p = pictures::PointOnCircle(c.cx, c.cy, c.radius, 90 - i * step);
        map.Line(c.cx, c.cy, p.x, p.y, kEdge);
      }
    map.Circle(c.cx, c.cy, c.radius, kEdge);
  }
}

// A rectangle of rows x columns cells at (x, y). Cell edges are shared, so every cell
// keeps (cellWidth - 1) x (cellHeight - 1) pixels of its own.
void DrawCells(const FractionFigure& figure, IndexedImage& map, int x, int y, int rows, int columns,
               int cellWidth, int cellHeight, int firstPart) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      map.FillRect(x + c * cellWidth, y + r * cellHeight, x + (c + 1) * cellWidth,
                   y + (r + 1) * cellHeight, Region(figure, firstPart + r * columns + c));
  // One more line than there are rows, to close the last one. Lines follow the fills because each
  // fill also covers the edges it shares with its neighbours.
  for (int r = 0; r <= rows; ++r)
    map.Line(x, y + r * cellHeight, x + columns * cellWidth, y + r * cellHeight, kEdge);
  for (int c = 0; c <= columns; ++c)
    map.Line(x + c * cellWidth, y, x + c * cellWidth, y + rows * cellHeight, kEdge);
}

void DrawBands(const FractionFigure& figure, IndexedImage& map) {
  // Rounded down so that all parts are equally wide; the pixels left over go to the side margins.
  // Three parts give 54 each, 162 in all, starting at x = 7.
  const int cellWidth = kAreaWidth / figure.parts;
  const int width = cellWidth * figure.parts;
  const int gap = 14;
  const int height = figure.wholes == 1
                         ? 60
                         : std::min(48, (kAreaHeight - gap * (figure.wholes - 1)) / figure.wholes);
  // Three bands get (157 - 28) / 3 = 43 pixels each, so the total is 129 + 28 = 157 and the first
  // starts at y = 6.
  const int total = figure.wholes * height + (figure.wholes - 1) * gap;
  const int x = (kFigureWidth - width) / 2;
  int y = (kFigureHeight - total) / 2;
  for (int w = 0; w < figure.wholes; ++w, y += height + gap)
    DrawCells(figure, map, x, y, 1, figure.parts, cellWidth, height, w * figure.parts);
}

void DrawGrid(const FractionFigure& figure, IndexedImage& map) {
  const int rows = figure.rows, columns = figure.parts / figure.rows;
  // The tighter direction sets the size, which keeps cells square: 10 x 10 gives min(16, 15) = 15.
  const int cell = std::min(kAreaWidth / columns, kAreaHeight / rows);
  DrawCells(figure, map, (kFigureWidth - columns * cell) / 2, (kFigureHeight - rows * cell) / 2,
            rows, columns, cell, cell, 0);
}

// Objects stand in even rows, in reading order, as large as the area allows.
struct SetLayout {
  int rows, columns, cell, x, y;
};

// Tries each row count that divides the number of objects and keeps the largest cell, at most 72.
// Ten objects give 16 in one row, 32 in two, 31 in five and 15 in ten, so they stand 2 x 5. A
// prime count can only form a single row or column.
SetLayout LayOutSet(int count) {
  SetLayout set{1, count, 0, 0, 0};
  for (int rows = 1; rows <= count; ++rows) {
    if (count % rows != 0) continue;
    const int cell = std::min({kAreaWidth / (count / rows), kAreaHeight / rows, 72});
    // Strictly greater, so a tie keeps the layout with fewer rows.
    if (cell > set.cell) set = {rows, count / rows, cell, 0, 0};
  }
  set.x = (kFigureWidth - set.columns * set.cell) / 2;
  set.y = (kFigureHeight - set.rows * set.cell) / 2;
  return set;
}

void DrawBalls(const FractionFigure& figure, IndexedImage& map) {
  const SetLayout set = LayOutSet(figure.parts);
  // Two fifths of the cell leaves a gap between balls: a cell of 32 gives a radius of 12.
  const int radius = set.cell * 2 / 5;
  for (int i = 0; i < figure.parts; ++i) {
    const int cx = set.x + (i % set.columns) * set.cell + set.cell / 2;
    const int cy = set.y + (i / set.columns) * set.cell + set.cell / 2;
    map.FillDisc(cx, cy, radius, Region(figure, i));
    map.Circle(cx, cy, radius, kEdge);
  }
}

// The order is part of the map's numbering. Shapes with one face only ever yield 0, kFront.
enum Face { kFront, kTop, kSide };

// A cube seen from the front, a little from above and from the right.
void DrawCube(const FractionFigure& figure, IndexedImage& map, int part, int x, int y, int side) {
  const int depth = side / 3;
  const int top = y + depth;  // top edge of the front face
  map.FillRect(x, top, x + side, top + side, Region(figure, part, kFront));
  // Each step moves one pixel right and up, adding a row to the top face and a column to the side
  // face. It starts at 1 because step 0 is the edge of the front face.
  for (int j = 1; j <= depth; ++j) {
    map.Line(x + j, top - j, x + side + j, top - j, Region(figure, part, kTop));
    map.Line(x + side + j, top - j, x + side + j, top + side - j, Region(figure, part, kSide));
  }
  // The nine visible edges come last, over the seams where faces overlap.
  map.Rectangle(x, top, x + side, top + side, kEdge);
  map.Line(x, top, x + depth, top - depth, kEdge);
  map.Line(x + side, top, x + side + depth, top - depth, kEdge);
  map.Line(x + side, top + side, x + side + depth, top + side - depth, kEdge);
  map.Line(x + depth, top - depth, x + side + depth, top - depth, kEdge);
  map.Line(x + side + depth, top - depth, x + side + depth, top + side - depth, kEdge);
}

void DrawCubes(const FractionFigure& figure, IndexedImage& map) {
  const SetLayout set = LayOutSet(figure.parts);
  const int side = set.cell * 3 / 5;
  const int depth = side / 3;
  // A cube takes side + depth pixels both ways. A cell of 41 gives side 24, depth 8 and inset 4.
  // The depth must match the one DrawCube works out.
  const int inset = (set.cell - side - depth) / 2;
  for (int i = 0; i < figure.parts; ++i)
    DrawCube(figure, map, i, set.x + (i % set.columns) * set.cell + inset,
             set.y + (i / set.columns) * set.cell + inset, side);
}

// Shade colours: one per kind of figure, so that the series does not look all alike.
struct Shades {
  uint8_t front, top, side;
};

// A shade must differ from the outline, background, frame and white, or shaded parts could not be
// told apart from them.
Shades ShadesOf(Shape shape) {
  switch (shape) {
    case Shape::kDisc: return {12, 12, 12};   // light red
    case Shape::kBand: return {9, 9, 9};      // light blue
    case Shape::kGrid: return {10, 10, 10};   // light green
    case Shape::kBalls: return {13, 13, 13};  // light magenta
    case Shape::kCubes: return {2, 10, 2};    // green, lit from above
  }
  return {12, 12, 12};
}

}  // namespace

int FacesPerPart(Shape shape) { return shape == Shape::kCubes ? 3 : 1; }

IndexedImage DrawPartMap(const FractionFigure& figure) {
  IndexedImage map(kFigureWidth, kFigureHeight, kOutside);
  switch (figure.shape) {
    case Shape::kDisc: DrawDiscs(figure, map); break;
    case Shape::kBand: DrawBands(figure, map); break;
    case Shape::kGrid: DrawGrid(figure, map); break;
    case Shape::kBalls: DrawBalls(figure, map); break;
    case Shape::kCubes: DrawCubes(figure, map); break;
  }
  return map;
}

int PartOf(const FractionFigure& figure, uint8_t mapValue) {
  // Needed before the division: for cubes, (0 - 1) / 3 truncates to 0 and would count the outside
  // as part 0.
  if (mapValue == kOutside || mapValue == kEdge) return -1;
  return (mapValue - 1) / FacesPerPart(figure.shape);
}

IndexedImage DrawFraction(const FractionFigure& figure) {
  const IndexedImage map = DrawPartMap(figure);
  const Shades shades = ShadesOf(figure.shape);
  IndexedImage image(kFigureWidth, kFigureHeight, kBackground);
  for (int y = 0; y < kFigureHeight; ++y)
    for (int x = 0; x < kFigureWidth; ++x) {
      const uint8_t value = map.At(x, y);
      if (value == kOutside) continue;
      if (value == kEdge) {
        image.Set(x, y, kOutline);
        continue;
      }
      const int part = PartOf(figure, value);
      // Parts are numbered across the wholes, so 5 shaded quarters colour all of the first disc
      // and one quarter of the second.
      if (part >= figure.shaded) {
        image.Set(x, y, kUnshaded);
        continue;
      }
      const int face = (value - 1) % FacesPerPart(figure.shape);
      image.Set(x, y, face == kTop ? shades.top : face == kSide ? shades.side : shades.front);
    }
  image.Rectangle(0, 0, kFigureWidth - 1, kFigureHeight - 1, kFrame);
  return image;
}

}  // namespace make_pictures
