// The bundled series' pictures, drawn by the fraction_pictures library.
#pragma once

#include <cstdint>

#include "tools/fraction_pictures/fraction_pictures.h"
#include "tools/make_pictures/figures.h"
#include "tools/pictures/indexed_image.h"

namespace make_pictures {

using fraction_pictures::kEdge;
using fraction_pictures::kOutside;
using fraction_pictures::FacesPerPart;

pictures::IndexedImage DrawPartMap(const FractionFigure& figure);

// The part a map value belongs to, or -1 for the outside and the edges.
int PartOf(const FractionFigure& figure, uint8_t mapValue);

// The picture itself: kFigureWidth x kFigureHeight, standard palette.
pictures::IndexedImage DrawFraction(const FractionFigure& figure);

}  // namespace make_pictures
