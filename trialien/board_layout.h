// What the matching board can show, in figures: also what the teacher's checker measures
// an exercise file against. Header only, so that the checker needs no part of the program.
#pragma once

#include <algorithm>
#include <string_view>

namespace trialien {

inline constexpr int kPairCount = 10;  // pairs on the board, 2 cards each

// A text card's width: 8 pixels a character (of the text as kept, up to 255) plus 16.
constexpr int TextCardWidth(std::string_view text) {
  return 8 * (int(std::min<size_t>(text.size(), 255)) + 2);
}
// The widest card that has a place of its own on a board of the screen's width.
constexpr int WidestCard(int screenWidth) { return screenWidth - 10; }

}  // namespace trialien
