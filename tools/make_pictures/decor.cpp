/*
 * Composes each small picture from fixed shapes on a fresh image; the functions share constants
 * but no state. Later shapes paint over earlier ones, so fills come before their outlines and the
 * order of statements is part of each picture. Coordinates are tied to the size of the image, and
 * whatever falls beyond it is clipped without notice.
 */
#include "tools/make_pictures/decor.h"

#include <string_view>

#include "tools/make_pictures/block_letters.h"

namespace make_pictures {
namespace {

using pictures::IndexedImage;

enum Colour : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kRed = 4,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightRed = 12,
  kYellow = 14,
  kWhite = 15,
};

// A small disc with its first `shaded` quarters coloured, clockwise from twelve o'clock.
void DrawQuarterPie(IndexedImage& image, int cx, int cy, int radius, int shaded) {
  image.FillDisc(cx, cy, radius, kWhite);
  // Angles run counter-clockwise, so clockwise quarters count back from 90: 1 gives 0 to 90, the
  // upper right, and 3 gives -180 to 90, all but the upper left.
  image.FillSector(cx, cy, radius, 90 - 90 * shaded, 90, kLightRed);
  image.Line(cx - radius, cy, cx + radius, cy, kBlack);
  image.Line(cx, cy - radius, cx, cy + radius, kBlack);
  image.Circle(cx, cy, radius, kBlack);
}

}  // namespace

IndexedImage DrawTitle() {
  IndexedImage image(kTitleWidth, kTitleHeight, kTitleBackground);
  constexpr std::string_view kText = "LES FRACTIONS";
  constexpr int kBlock = 4, kShadow = 2;
  const int x = (kTitleWidth - BlockTextWidth(kText, kBlock)) / 2;
  const int y = (kTitleHeight - kGlyphRows * kBlock) / 2;
  // The shadow goes first so that the yellow letters cover it where they overlap.
  DrawBlockText(image, x + kShadow, y + kShadow, kText, kBlock, kBlue);
  DrawBlockText(image, x, y, kText, kBlock, kYellow);
  DrawQuarterPie(image, 20, kTitleHeight / 2, 14, 1);
  DrawQuarterPie(image, kTitleWidth - 21, kTitleHeight / 2, 14, 3);
  return image;
}

IndexedImage DrawPaletteSource() {
  IndexedImage image(32, 32, kWhite);
  image.FillRect(12, 4, 19, 27, kLightRed);
  image.FillRect(4, 12, 27, 19, kLightRed);
  image.Rectangle(0, 0, 31, 31, kBlack);
  return image;
}

IndexedImage DrawBoardTile() {
  IndexedImage image(64, 48, kWhite);
  image.Line(13, 12, 19, 12, kRed);  // +
  image.Line(16, 9, 16, 15, kRed);
  // Centred on (48, 36), half a tile from the + at (16, 12), so the repeated signs are staggered.
  image.Line(46, 34, 50, 38, kRed);  // x
  image.Line(46, 38, 50, 34, kRed);
  return image;
}

IndexedImage DrawLogo() {
  constexpr int kWidth = 72, kHeight = 96, cx = kWidth / 2;
  IndexedImage image(kWidth, kHeight, kWhite);
  // A triangle for a body: the suite's matching program is "tri-alien".
  constexpr int kApex = 56, kBase = 92, kHalfBase = 26;
  for (int y = kApex; y <= kBase; ++y) {
    // The half-width grows from 0 to 26: y = 74 gives 18 * 26 / 36 = 13.
    const int half = (y - kApex) * kHalfBase / (kBase - kApex);
    image.Line(cx - half, y, cx + half, y, kLightBlue);
  }
  image.Line(cx, kApex, cx - kHalfBase, kBase, kBlack);
  image.Line(cx, kApex, cx + kHalfBase, kBase, kBlack);
  image.Line(cx - kHalfBase, kBase, cx + kHalfBase, kBase, kBlack);
  // Antennae with yellow tips.
  for (int side : {-1, 1}) {
    // The lower end lies inside the head, which is drawn later and hides it, as it does the tip of
    // the body.
    image.Line(cx + side * 8, 22, cx + side * 17, 7, kBlack);
    image.FillDisc(cx + side * 17, 7, 4, kYellow);
    image.Circle(cx + side * 17, 7, 4, kBlack);
  }
  // Head, eyes and mouth.
  image.FillDisc(cx, 38, 22, kLightGreen);
  image.Circle(cx, 38, 22, kBlack);
  for (int side : {-1, 1}) {
    image.FillDisc(cx + side * 8, 33, 6, kYellow);
    image.Circle(cx + side * 8, 33, 6, kBlack);
    image.FillDisc(cx + side * 8 + 1, 34, 2, kBlack);
  }
  for (int thick = 0; thick < 2; ++thick) {  // a smile
    image.Line(cx - 9, 45 + thick, cx - 4, 50 + thick, kBlack);
    image.Line(cx - 4, 50 + thick, cx + 4, 50 + thick, kBlack);
    image.Line(cx + 4, 50 + thick, cx + 9, 45 + thick, kBlack);
  }
  return image;
}

}  // namespace make_pictures
