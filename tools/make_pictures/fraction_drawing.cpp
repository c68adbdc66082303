#include "tools/make_pictures/fraction_drawing.h"

namespace make_pictures {

pictures::IndexedImage DrawPartMap(const FractionFigure& figure) {
  return fraction_pictures::DrawPartMap(figure.figure());
}

int PartOf(const FractionFigure& figure, uint8_t mapValue) {
  return fraction_pictures::PartOf(figure.figure(), mapValue);
}

pictures::IndexedImage DrawFraction(const FractionFigure& figure) {
  return fraction_pictures::Draw(figure.figure());
}

}  // namespace make_pictures
