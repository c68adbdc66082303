// The links the pupil draws between cards, kept in drawing order. A link's ends are grip
// points relative to its two cards, so its line follows the cards when they move.
#pragma once

#include <cstdint>

#include "toolkit/storage/collection.h"
#include "toolkit/views/view.h"
#include "trialien/element_card.h"

namespace trialien {

struct Link {
  ElementCard* cardA = nullptr;  // where the link was started
  ElementCard* cardB = nullptr;  // where it was ended; never cardA
  int16_t ax = 0, ay = 0;        // grip in card A, from its top-left corner
  int16_t bx = 0, by = 0;        // grip in card B

  tk::Point EndA() const;  // screen points
  tk::Point EndB() const;
};

// Links by value, positions from 1 (limit 5, delta 5).
class LinkList : public tk::Collection {
 public:
  LinkList();

  // The link at `index`; an empty link outside 1..Count().
  Link At(int index) const;
  // The highest index among the links whose line passes through the screen point; -1
  // when there is none.
  int FindAt(int screenX, int screenY) const;
};

// The point p is one of the pixels of the board's line from end 1 to end 2 as it is drawn:
// within its thickness of the segment, both ends included. A pupil presses where the
// line is seen.
bool PassesThrough(tk::Point end1, tk::Point end2, tk::Point p);

// The board's line between two screen points: yellow, 3 pixels thick, XOR, in the
// application's bracket.
void DrawBoardLine(tk::Point from, tk::Point to);

// Every link's line, in list order, in one bracket of the application.
void DrawLinkLines(const LinkList& links);

}  // namespace trialien
