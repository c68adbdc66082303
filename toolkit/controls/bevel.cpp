/*
 * Draws the edges, bars and labels of controls in the current viewport. DrawLabel lays its
 * background with FillBar, and the drawing colour and fill style stay changed afterwards.
 */
#include "toolkit/controls/bevel.h"

#include "platform/graph/graph.h"

namespace tk {

// The c4 lines come last and own the bottom-left and top-right corners: with x 0 and w 10, the top
// c1 line ends at column 8 and c4 takes column 9.
void Bevel(int x, int y, int w, int h, uint8_t c1, uint8_t c2, uint8_t c3, uint8_t c4) {
  graph::LineSettings saved = graph::GetLineSettings();
  graph::SetLineStyle(graph::kSolidLine, 0, graph::kNormWidth);
  graph::SetColor(c1);
  graph::Line(x, y + h - 3, x, y);
  graph::Line(x, y, x + w - 2, y);
  graph::SetColor(c2);
  graph::Line(x + 1, y + h - 3, x + 1, y + 1);
  graph::Line(x + 1, y + 1, x + w - 3, y + 1);
  graph::SetColor(c3);
  graph::Line(x + 1, y + h - 2, x + w - 2, y + h - 2);
  graph::Line(x + w - 2, y + h - 2, x + w - 2, y + 1);
  graph::SetColor(c4);
  graph::Line(x, y + h - 1, x + w - 1, y + h - 1);
  graph::Line(x + w - 1, y + h - 1, x + w - 1, y);
  graph::SetLineStyle(saved.style, saved.pattern, saved.thickness);
}

void DrawLabel(std::string_view text, int x, int y, uint8_t textColour, uint8_t backColour) {
  // A bar of no characters would still cover its two corner columns.
  if (text.empty()) return;
  // Both corners are filled, hence the - 1: three characters at x 10 cover columns 10 to 33.
  FillBar(x, y, x + 8 * int(text.size()) - 1, y + 11, backColour);
  graph::SetColor(textColour);
  graph::OutTextXY(x, y + 2, text);
}

void FillBar(int x1, int y1, int x2, int y2, uint8_t colour) {
  graph::SetFillStyle(graph::kSolidFill, colour);
  graph::Bar(x1, y1, x2, y2);
}

}  // namespace tk
