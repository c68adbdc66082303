// The pictures that dress the programs rather than pose a question.
#pragma once

#include "tools/pictures/indexed_image.h"

namespace make_pictures {

inline constexpr int kTitleWidth = 384, kTitleHeight = 40;
inline constexpr uint8_t kTitleBackground = 3;  // the fractions program's cyan

// "LES FRACTIONS" in block letters between two small pies, on the program's cyan.
pictures::IndexedImage DrawTitle();

// The matching program shows one pixel of it, for its header's 16 colours: a red cross.
pictures::IndexedImage DrawPaletteSource();

// Tiled behind the cards and drawn with white transparent: a sparse pattern of small
// + and x signs, so that the background stays quiet.
pictures::IndexedImage DrawBoardTile();

// The maker's mascot for the About box, on white (transparent when drawn).
pictures::IndexedImage DrawLogo();

}  // namespace make_pictures
