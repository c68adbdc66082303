// Drawing of the fraction pictures. A figure is first drawn as a map of its parts, then
// coloured: the map is what makes the shaded share exact and checkable.
#pragma once

#include <cstdint>

#include "tools/make_pictures/figures.h"
#include "tools/pictures/indexed_image.h"

namespace make_pictures {

// Values of a part map: 0 outside every shape, kEdge on the outlines, otherwise
// 1 + part x FacesPerPart + face, parts counted across the wholes in shading order.
inline constexpr uint8_t kOutside = 0;
inline constexpr uint8_t kEdge = 255;

// A cube shows three faces (front, top, side); every other part is one region.
int FacesPerPart(Shape shape);

// Pre: the figure has at most 254 / FacesPerPart regions in all.
pictures::IndexedImage DrawPartMap(const FractionFigure& figure);

// The part a map value belongs to, or -1 for the outside and the edges.
int PartOf(const FractionFigure& figure, uint8_t mapValue);

// The picture itself: kFigureWidth x kFigureHeight, standard palette.
pictures::IndexedImage DrawFraction(const FractionFigure& figure);

}  // namespace make_pictures
