#include "tools/fraction_pictures/fraction_pictures.h"

#include <algorithm>
#include <vector>

#include "tools/pictures/pcx_writer.h"

namespace fraction_pictures {
namespace {

using pictures::IndexedImage;

// The shapes keep clear of the frame by this many pixels.
constexpr int kMargin = 6;
constexpr int kAreaWidth = kWidth - 2 * kMargin;
constexpr int kAreaHeight = kHeight - 2 * kMargin;
// Room between two wholes, and the least side of a part a pupil can still count.
constexpr int kGap = 14;
constexpr int kMinCell = 7;
// A disc of a picture with several wholes is smaller: its sectors get thin sooner.
constexpr int kMaxDiscPartsOfSeveral = 12;

constexpr ShapeInfo kShapes[] = {
    {Shape::kDisc, "disque", "disque", 20, 3},
    {Shape::kBar, "bande", "bande", 20, 3},
    {Shape::kRectangle, "rectangle", "rectangle", 12, 3},
    {Shape::kGrid, "quadrillage", "quadrillage", 100, 3},
    {Shape::kBalls, "boules", "boules", 30, 1},
    {Shape::kCubes, "cubes", "cubes", 30, 1},
};

uint8_t Region(const Figure& figure, int part, int face = 0) {
  return static_cast<uint8_t>(1 + part * FacesPerPart(figure.shape) + face);
}

struct Circle {
  int cx, cy, radius;
};

// One disc fills the area; two stand side by side; three make a triangle.
std::vector<Circle> DiscPlaces(int wholes) {
  const int cx = kWidth / 2, cy = kHeight / 2;
  switch (wholes) {
    case 1: return {{cx, cy, std::min(kAreaWidth, kAreaHeight) / 2 - 2}};
    case 2: return {{cx - 44, cy, 40}, {cx + 44, cy, 40}};
    default: return {{cx - 42, cy - 40, 38}, {cx + 42, cy - 40, 38}, {cx, cy + 41, 38}};
  }
}

void DrawDiscs(const Figure& figure, IndexedImage& map) {
  const double step = 360.0 / figure.parts;
  int part = 0;
  for (const Circle& c : DiscPlaces(figure.wholes)) {
    // Part i covers the i-th step clockwise from twelve o'clock.
    for (int i = 0; i < figure.parts; ++i, ++part)
      map.FillSector(c.cx, c.cy, c.radius, 90 - (i + 1) * step, 90 - i * step,
                     Region(figure, part));
    if (figure.parts > 1)
      for (int i = 0; i < figure.parts; ++i) {
        pictures::Point p = pictures::PointOnCircle(c.cx, c.cy, c.radius, 90 - i * step);
        map.Line(c.cx, c.cy, p.x, p.y, kEdge);
      }
    map.Circle(c.cx, c.cy, c.radius, kEdge);
  }
}

// A rectangle of rows x columns cells at (x, y). Cell edges are shared, so every cell
// keeps (cellWidth - 1) x (cellHeight - 1) pixels of its own.
void DrawCells(const Figure& figure, IndexedImage& map, int x, int y, int rows, int columns,
               int cellWidth, int cellHeight, int firstPart) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      map.FillRect(x + c * cellWidth, y + r * cellHeight, x + (c + 1) * cellWidth,
                   y + (r + 1) * cellHeight, Region(figure, firstPart + r * columns + c));
  for (int r = 0; r <= rows; ++r)
    map.Line(x, y + r * cellHeight, x + columns * cellWidth, y + r * cellHeight, kEdge);
  for (int c = 0; c <= columns; ++c)
    map.Line(x + c * cellWidth, y, x + c * cellWidth, y + rows * cellHeight, kEdge);
}

// Bars are stacked, one under the other.
int BarCellWidth(const Figure& figure) { return kAreaWidth / figure.parts; }

void DrawBars(const Figure& figure, IndexedImage& map) {
  const int cellWidth = BarCellWidth(figure);
  const int width = cellWidth * figure.parts;
  const int height = figure.wholes == 1
                         ? 60
                         : std::min(48, (kAreaHeight - kGap * (figure.wholes - 1)) / figure.wholes);
  const int total = figure.wholes * height + (figure.wholes - 1) * kGap;
  const int x = (kWidth - width) / 2;
  int y = (kHeight - total) / 2;
  for (int w = 0; w < figure.wholes; ++w, y += height + kGap)
    DrawCells(figure, map, x, y, 1, figure.parts, cellWidth, height, w * figure.parts);
}

// Rectangles stand side by side, taller than wide when there are several.
constexpr int kRectangleHeight = 110, kRectangleMaxWidth = 130;

int RectangleCellWidth(const Figure& figure) {
  const int room = (kAreaWidth - kGap * (figure.wholes - 1)) / figure.wholes;
  return std::min(room, kRectangleMaxWidth) / figure.parts;
}

void DrawRectangles(const Figure& figure, IndexedImage& map) {
  const int cellWidth = RectangleCellWidth(figure);
  const int width = cellWidth * figure.parts;
  const int total = figure.wholes * width + (figure.wholes - 1) * kGap;
  int x = (kWidth - total) / 2;
  const int y = (kHeight - kRectangleHeight) / 2;
  for (int w = 0; w < figure.wholes; ++w, x += width + kGap)
    DrawCells(figure, map, x, y, 1, figure.parts, cellWidth, kRectangleHeight, w * figure.parts);
}

// Several grids stand side by side or one under the other, whichever gives larger squares.
struct GridLayout {
  int cell;
  bool stacked;
};

GridLayout LayOutGrids(const Figure& figure) {
  const int rows = figure.rows, columns = figure.parts / figure.rows, n = figure.wholes;
  const int gaps = kGap * (n - 1);
  const int sideBySide = std::min((kAreaWidth - gaps) / (columns * n), kAreaHeight / rows);
  const int stacked = std::min(kAreaWidth / columns, (kAreaHeight - gaps) / (rows * n));
  return stacked > sideBySide ? GridLayout{stacked, true} : GridLayout{sideBySide, false};
}

void DrawGrids(const Figure& figure, IndexedImage& map) {
  const int rows = figure.rows, columns = figure.parts / figure.rows, n = figure.wholes;
  const GridLayout layout = LayOutGrids(figure);
  const int cell = layout.cell;
  const int width = layout.stacked ? columns * cell : n * columns * cell + (n - 1) * kGap;
  const int height = layout.stacked ? n * rows * cell + (n - 1) * kGap : rows * cell;
  int x = (kWidth - width) / 2, y = (kHeight - height) / 2;
  for (int w = 0; w < n; ++w) {
    DrawCells(figure, map, x, y, rows, columns, cell, cell, w * figure.parts);
    if (layout.stacked)
      y += rows * cell + kGap;
    else
      x += columns * cell + kGap;
  }
}

// Objects stand in even rows, in reading order, as large as the area allows.
struct SetLayout {
  int rows, columns, cell, x, y;
};

SetLayout LayOutSet(int count) {
  SetLayout set{1, count, 0, 0, 0};
  for (int rows = 1; rows <= count; ++rows) {
    if (count % rows != 0) continue;
    const int cell = std::min({kAreaWidth / (count / rows), kAreaHeight / rows, 72});
    if (cell > set.cell) set = {rows, count / rows, cell, 0, 0};
  }
  // A prime count above 3 would stand in one long row of small objects: the last row is
  // left short instead.
  if (set.rows == 1 && count > 3)
    for (int rows = 2; rows < count; ++rows) {
      const int columns = (count + rows - 1) / rows;
      const int cell = std::min({kAreaWidth / columns, kAreaHeight / rows, 72});
      if (cell > set.cell) set = {rows, columns, cell, 0, 0};
    }
  set.x = (kWidth - set.columns * set.cell) / 2;
  set.y = (kHeight - set.rows * set.cell) / 2;
  return set;
}

void DrawBalls(const Figure& figure, IndexedImage& map) {
  const SetLayout set = LayOutSet(figure.parts);
  const int radius = set.cell * 2 / 5;
  for (int i = 0; i < figure.parts; ++i) {
    const int cx = set.x + (i % set.columns) * set.cell + set.cell / 2;
    const int cy = set.y + (i / set.columns) * set.cell + set.cell / 2;
    map.FillDisc(cx, cy, radius, Region(figure, i));
    map.Circle(cx, cy, radius, kEdge);
  }
}

enum Face { kFront, kTop, kSide };

// A cube seen from the front, a little from above and from the right.
void DrawCube(const Figure& figure, IndexedImage& map, int part, int x, int y, int side) {
  const int depth = side / 3;
  const int top = y + depth;  // top edge of the front face
  map.FillRect(x, top, x + side, top + side, Region(figure, part, kFront));
  for (int j = 1; j <= depth; ++j) {
    map.Line(x + j, top - j, x + side + j, top - j, Region(figure, part, kTop));
    map.Line(x + side + j, top - j, x + side + j, top + side - j, Region(figure, part, kSide));
  }
  map.Rectangle(x, top, x + side, top + side, kEdge);
  map.Line(x, top, x + depth, top - depth, kEdge);
  map.Line(x + side, top, x + side + depth, top - depth, kEdge);
  map.Line(x + side, top + side, x + side + depth, top + side - depth, kEdge);
  map.Line(x + depth, top - depth, x + side + depth, top - depth, kEdge);
  map.Line(x + side + depth, top - depth, x + side + depth, top + side - depth, kEdge);
}

void DrawCubes(const Figure& figure, IndexedImage& map) {
  const SetLayout set = LayOutSet(figure.parts);
  const int side = set.cell * 3 / 5;
  const int depth = side / 3;
  const int inset = (set.cell - side - depth) / 2;
  for (int i = 0; i < figure.parts; ++i)
    DrawCube(figure, map, i, set.x + (i % set.columns) * set.cell + inset,
             set.y + (i / set.columns) * set.cell + inset, side);
}

struct Shades {
  uint8_t front, top, side;
};

// One colour per kind of figure by default, so that a series does not look all alike. A
// cube's top is lit: the light form of a dark colour.
Shades ShadesOf(const Figure& figure) {
  uint8_t c = figure.colour;
  if (c == kShapeColour) {
    switch (figure.shape) {
      case Shape::kDisc: c = 12; break;       // light red
      case Shape::kBar: c = 9; break;         // light blue
      case Shape::kGrid: c = 10; break;       // light green
      case Shape::kBalls: c = 13; break;      // light magenta
      case Shape::kCubes: c = 2; break;       // green
      case Shape::kRectangle: c = 14; break;  // yellow
    }
  }
  if (figure.shape == Shape::kCubes) return {c, static_cast<uint8_t>(c < 8 ? c + 8 : c), c};
  return {c, c, c};
}

std::string Number(int n) { return std::to_string(n); }

std::string_view WithArticle(Shape shape) {
  switch (shape) {
    case Shape::kDisc: return "un disque";
    case Shape::kBar: return "une bande";
    case Shape::kRectangle: return "un rectangle";
    case Shape::kGrid: return "un quadrillage";
    case Shape::kBalls: return "un ensemble de boules";
    case Shape::kCubes: return "un ensemble de cubes";
  }
  return "cette forme";
}

}  // namespace

std::span<const ShapeInfo> Shapes() { return kShapes; }

const ShapeInfo* FindShape(std::string_view key) {
  for (const ShapeInfo& s : kShapes)
    if (s.key == key) return &s;
  return nullptr;
}

const ShapeInfo& InfoOf(Shape shape) {
  for (const ShapeInfo& s : kShapes)
    if (s.shape == shape) return s;
  return kShapes[0];
}

bool IsChoosableColour(uint8_t colour) {
  return (colour >= 1 && colour <= 6) || (colour >= 9 && colour <= 14);
}

std::optional<std::string> Problem(const Figure& figure) {
  const ShapeInfo* info = nullptr;
  for (const ShapeInfo& s : kShapes)
    if (s.shape == figure.shape) info = &s;
  if (!info) return "Cette forme n'existe pas.";
  if (figure.parts < 1 || figure.parts > info->maxParts)
    return "Le nombre de parts doit aller de 1 à " + Number(info->maxParts) + " pour " +
           std::string(WithArticle(figure.shape)) + ".";
  if (figure.wholes < 1 || figure.wholes > info->maxWholes)
    return info->maxWholes == 1 ? "Une image de " + std::string(info->name) +
                                      " ne montre qu'un seul ensemble."
                                : "Le nombre d'unités doit aller de 1 à " +
                                      Number(info->maxWholes) + ".";
  if (figure.shaded < 0 || figure.shaded > figure.parts * figure.wholes)
    return "Le nombre de parts coloriées doit aller de 0 à " +
           Number(figure.parts * figure.wholes) + ".";
  if (figure.colour != kShapeColour && !IsChoosableColour(figure.colour))
    return "Cette couleur est réservée aux contours, au fond et aux parts blanches.";
  switch (figure.shape) {
    case Shape::kDisc:
      if (figure.wholes > 1 && figure.parts > kMaxDiscPartsOfSeveral)
        return "Avec plusieurs disques, chacun a au plus " + Number(kMaxDiscPartsOfSeveral) +
               " parts.";
      break;
    case Shape::kBar:
      if (BarCellWidth(figure) < kMinCell) return "Trop de parts : elles seraient trop étroites.";
      break;
    case Shape::kRectangle:
      if (RectangleCellWidth(figure) < kMinCell)
        return "Trop de parts pour " + Number(figure.wholes) +
               " rectangles : elles seraient trop étroites.";
      break;
    case Shape::kGrid:
      if (figure.rows < 1 || figure.parts % figure.rows != 0)
        return "Le nombre de lignes du quadrillage doit diviser le nombre de cases.";
      if (LayOutGrids(figure).cell < kMinCell)
        return "Trop de cases : elles seraient trop petites.";
      break;
    case Shape::kBalls:
    case Shape::kCubes: break;
  }
  if (figure.parts * figure.wholes * FacesPerPart(figure.shape) > 254)
    return "Trop de parts en tout.";
  return std::nullopt;
}

int FacesPerPart(Shape shape) { return shape == Shape::kCubes ? 3 : 1; }

IndexedImage DrawPartMap(const Figure& figure) {
  IndexedImage map(kWidth, kHeight, kOutside);
  switch (figure.shape) {
    case Shape::kDisc: DrawDiscs(figure, map); break;
    case Shape::kBar: DrawBars(figure, map); break;
    case Shape::kRectangle: DrawRectangles(figure, map); break;
    case Shape::kGrid: DrawGrids(figure, map); break;
    case Shape::kBalls: DrawBalls(figure, map); break;
    case Shape::kCubes: DrawCubes(figure, map); break;
  }
  return map;
}

int PartOf(const Figure& figure, uint8_t mapValue) {
  if (mapValue == kOutside || mapValue == kEdge) return -1;
  return (mapValue - 1) / FacesPerPart(figure.shape);
}

IndexedImage Draw(const Figure& figure) {
  const IndexedImage map = DrawPartMap(figure);
  const Shades shades = ShadesOf(figure);
  IndexedImage image(kWidth, kHeight, kBackground);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t value = map.At(x, y);
      if (value == kOutside) continue;
      if (value == kEdge) {
        image.Set(x, y, kOutline);
        continue;
      }
      const int part = PartOf(figure, value);
      if (part >= figure.shaded) {
        image.Set(x, y, kUnshaded);
        continue;
      }
      const int face = (value - 1) % FacesPerPart(figure.shape);
      image.Set(x, y, face == kTop ? shades.top : face == kSide ? shades.side : shades.front);
    }
  image.Rectangle(0, 0, kWidth - 1, kHeight - 1, kFrame);
  return image;
}

std::vector<uint8_t> EncodePcx(const Figure& figure) {
  if (Problem(figure)) return {};
  return pictures::EncodePcx16(Draw(figure));
}

bool WritePcx(const std::string& path, const Figure& figure) {
  if (Problem(figure)) return false;
  return pictures::WritePcx16(path, Draw(figure));
}

}  // namespace fraction_pictures
