#include "tools/make_icons/icons.h"

#include <cmath>

namespace make_icons {

namespace {
using pictures::IndexedImage;

enum Colour : uint8_t { Black = 0, Blue = 1, Green = 2, Red = 4, LightGray = 7, DarkGray = 8,
                        LightGreen = 10, LightRed = 12, Yellow = 14, White = 15 };

// A card of the matching board: a white face, a dark border and two lines of "text".
void Card(IndexedImage& img, double u, double x, double y, uint8_t text) {
  int x1 = int(std::lround(x * u)), y1 = int(std::lround(y * u));
  // The -1 makes the corner inclusive. At u = 1, a card at 0.5,1.0 covers 1,1 to 7,6, which is 7 x
  // 6 pixels.
  int x2 = int(std::lround((x + 7) * u)) - 1, y2 = int(std::lround((y + 6) * u)) - 1;
  img.FillRect(x1, y1, x2, y2, White);
  int border = std::max(1, int(u / 2));
  // Thickness grows inwards, so the card keeps its size: 1 pixel at size 48, 8 at size 256.
  for (int i = 0; i < border; ++i) img.Rectangle(x1 + i, y1 + i, x2 - i, y2 - i, Blue);
  int bar = std::max(1, int(u * 0.8));
  img.FillRect(int((x + 1.5) * u), int((y + 1.6) * u), int((x + 5.5) * u), int((y + 1.6) * u) + bar - 1, text);
  img.FillRect(int((x + 1.5) * u), int((y + 3.6) * u), int((x + 4.0) * u), int((y + 3.6) * u) + bar - 1, text);
}

// A thick segment, as discs along it.
void ThickLine(IndexedImage& img, double x1, double y1, double x2, double y2, int radius,
               uint8_t colour) {
  double length = std::hypot(x2 - x1, y2 - y1);
  // Puts the centres about half a pixel apart, so the discs leave no gaps. At least one step
  // avoids dividing by zero when both ends meet.
  int steps = std::max(1, int(length * 2));
  for (int i = 0; i <= steps; ++i) {
    double t = double(i) / steps;
    img.FillDisc(int(std::lround(x1 + (x2 - x1) * t)), int(std::lround(y1 + (y2 - y1) * t)),
                 radius, colour);
  }
}

// Two cards linked, as on the board once a pair is found.
void Matching(IndexedImage& img, double u) {
  Card(img, u, 0.5, 1.0, Black);
  Card(img, u, 8.5, 9.0, Red);
  int r = std::max(0, int(u * 0.6));
  ThickLine(img, 5.5 * u, 7.0 * u, 10.5 * u, 9.0 * u, r, LightGreen);
  // Drawn after the line, with a larger radius, to cover its ends.
  img.FillDisc(int(5.5 * u), int(7.0 * u), r + std::max(1, int(u / 2)), Green);
  img.FillDisc(int(10.5 * u), int(9.0 * u), r + std::max(1, int(u / 2)), Green);
}

// Three quarters of a pie, as in the fractions' pictures.
void Pie(IndexedImage& img, double u) {
  int c = img.width() / 2;
  int radius = int(7.2 * u);
  img.FillDisc(c, c, radius, White);
  img.FillSector(c, c, radius, 90, 360, LightRed);
  int outline = std::max(1, int(u / 2));
  for (int i = 0; i < outline; ++i) img.Circle(c, c, radius - i, Black);
  for (int i = -outline / 2; i <= (outline - 1) / 2; ++i) {
    img.Line(c - radius, c + i, c + radius, c + i, Black);
    img.Line(c + i, c - radius, c + i, c + radius, Black);
  }
}
// A sheet of the teacher's, written on, and the pencil that writes it.
void Workshop(IndexedImage& img, double u) {
  const int x1 = int(1 * u), y1 = int(1 * u), x2 = int(11 * u) - 1, y2 = int(15 * u) - 1;
  img.FillRect(x1, y1, x2, y2, White);
  int border = std::max(1, int(u / 2));
  for (int i = 0; i < border; ++i) img.Rectangle(x1 + i, y1 + i, x2 - i, y2 - i, DarkGray);
  int bar = std::max(1, int(u * 0.7));
  for (int line = 0; line < 4; ++line) {
    int y = int((3.5 + 2.6 * line) * u);
    img.FillRect(int(2.8 * u), y, int((line == 3 ? 6.0 : 8.8) * u), y + bar - 1, line % 2 ? Red : Blue);
  }
  int r = std::max(1, int(u * 0.9));
  ThickLine(img, 14.2 * u, 3.2 * u, 8.2 * u, 12.0 * u, r, Yellow);
  img.FillDisc(int(14.4 * u), int(2.9 * u), r, LightRed);
  img.FillDisc(int(7.6 * u), int(12.9 * u), std::max(1, int(u * 0.5)), Black);
}
}  // namespace

std::optional<IndexedImage> DrawIcon(std::string_view program, int size) {
  IndexedImage img(size, size, kClear);
  double u = size / 16.0;
  if (program == "trialien") Matching(img, u);
  else if (program == "fraction") Pie(img, u);
  else if (program == "atelier") Workshop(img, u);
  else return std::nullopt;
  return img;
}

}  // namespace make_icons
