/*
 * Passes text and offsets to InfoBox, then recolours the message and, when the box has one, the OK
 * button.
 */
#include "fraction/answer_box.h"

#include "toolkit/views/application.h"

namespace fraction {

AnswerBox::AnswerBox(std::string_view text, int dx, int dy, uint8_t colour)
    : tk::InfoBox(text, " REPONSE", dx, dy) {
  textColour = colour;
  if (okButton) okButton->textColour = colour;
}

void ShowAnswerBox(std::string_view text) { tk::ExecView(new AnswerBox(text, 0, 0, tk::Red)); }

}  // namespace fraction
