/*
 * Leaves input and firing to CommandControl, whose Press and Release come back to Display here to
 * swap the edge.
 */
#include "toolkit/controls/button.h"

#include "platform/graph/graph.h"
#include "toolkit/controls/bevel.h"

namespace tk {

int Button::WidthFor(std::string_view text) {
  // Going through Text<40> cuts the text just as the caption is cut, so both agree: "OK" gives 26,
  // with 5 pixels of margin on each side.
  return 8 * int(Text<40>(text).size()) + 10;
}

Button::Button(int x, int y, uint16_t command, std::string_view text, uint16_t key)
    : CommandControl(x, y, WidthFor(text), 18, command, key, CaseInsensitiveKey | LongKeyPress),
      caption(text) {
  flags = 0;
  cursorShape = &HandCursor;
}

void Button::Display() {
  PaintScope paint(this);
  // A caption or colour changed later stays unseen until Drawn is cleared.
  if (!Has(Drawn)) {
    FillBar(0, 0, width - 1, height - 1, faceColour);
    graph::SetColor(textColour);
    graph::OutTextXY(5, 5, caption.view());
    flags |= Drawn;
  }
  Bevel(0, 0, width, height, pressed ? SunkenBevel : RaisedBevel);
}

void Button::Describe(ViewDescription& out) const {
  CommandControl::Describe(out);
  out.caption = caption.str();
}

}  // namespace tk
