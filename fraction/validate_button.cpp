/*
 * Paints in two layers: the Drawn flag guards the face and caption, while the bevel is laid over
 * them at every call, so a change of `pressed` shows without writing the text again.
 */
#include "fraction/validate_button.h"

#include "platform/graph/graph.h"
#include "toolkit/controls/bevel.h"

namespace fraction {

namespace {
constexpr tk::BevelColours kPressed{tk::DarkGrey, tk::LightGrey, tk::LightGrey, tk::White};
constexpr tk::BevelColours kReleased{tk::White, tk::LightGrey, tk::LightGrey, tk::DarkGrey};
}  // namespace

void ValidateButton::Display() {
  tk::PaintScope paint(this);
  if (!Has(tk::Drawn)) {
    tk::FillBar(0, 0, width - 1, height - 1, faceColour);
    graph::SetColor(textColour);
    graph::OutTextXY(5, 6, caption.view());
    flags |= tk::Drawn;
  }
  tk::Bevel(0, 0, width, height, pressed ? kPressed : kReleased);
}

}  // namespace fraction
