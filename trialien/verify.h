// The check of the board: the cards that a chain of links joins (in either direction) form
// a component, and every component must be exactly one pair.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/system/text.h"
#include "trialien/links.h"

namespace trialien {

struct MistakeCounts {
  int isolated = 0;   // cards without any link
  int forgotten = 0;  // cards of a pair outside the component of the pair's first card
  int wrong = 0;      // cards in a component measured against a card of another pair
  bool ok = true;     // false when the working lists could not be made (nothing counted)

  bool AllRight() const { return ok && isolated == 0 && forgotten == 0 && wrong == 0; }
};

// Labels every linked card with the index of the first link (in list order) that reaches
// its component; cards without a link keep 0.
void LabelComponents(const LinkList& links);
// Back to 0 on both cards of every link.
void ClearComponents(const LinkList& links);

// Labels, counts over the cards among the application's children in chain order, and
// clears. Each card is compared only with the cards after it, and every group and every
// component is measured against its first card in chain order.
MistakeCounts CountMistakes(const LinkList& links);

// The pairs (groups, ascending) whose two cards are not a component of their own: not
// linked together, or linked to a card of another pair. Like CountMistakes, over the
// application's cards.
std::vector<int> WrongPairs(const LinkList& links);

// The pupil's explanation, lines separated by character 13; empty when nothing is wrong.
tk::Str ExplainMistakes(const MistakeCounts& counts);

}  // namespace trialien
