// The box that gives the answer away once an exercise's points are used up: an InfoBox
// titled " REPONSE" whose title, message and OK caption are in one colour.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/message_box.h"

namespace fraction {

class AnswerBox : public tk::InfoBox {
 public:
  // Sized as a message box for the text, centred on the screen and shifted by (dx, dy).
  AnswerBox(std::string_view text, int dx, int dy, uint8_t colour);
  std::string_view TypeName() const override { return "AnswerBox"; }
};

// The text in red in an AnswerBox at the centre, until OK, Enter, Escape or a right click.
void ShowAnswerBox(std::string_view text);

}  // namespace fraction
