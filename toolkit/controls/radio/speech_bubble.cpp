/*
 * Sizes a bubble from its lines and paints it in layers: box, white tail, black tail edges, then
 * text. The later layers cover parts of the earlier ones, so the order matters.
 */
#include "toolkit/controls/radio/speech_bubble.h"

#include <algorithm>

#include "platform/graph/graph.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/controls/colours.h"

namespace tk {
namespace {

int LineCount(const StringList* lines) { return lines ? lines->Count() : 0; }

// In the default 8 x 8 font, whatever text style is in force meanwhile.
int WidestLine(const StringList* lines) {
  // Starting at 1 keeps the width at 31 or more when there are no lines.
  int widest = 1;
  for (int i = 1; i <= LineCount(lines); ++i)
    widest = std::max(widest, 8 * int(lines->GetText(i).size()));
  return widest;
}

}  // namespace

SpeechBubble::SpeechBubble(int x, int y, const StringList* lines_)
    : View(x, y, 30 + WidestLine(lines_), kLineHeight * (LineCount(lines_) + 2)),
      lines(lines_) {}

void SpeechBubble::PaintFace() {
  PaintScope paint(this);
  const int w = width, h = height;
  graph::SetColor(Black);
  graph::Rectangle(20, 0, w - 1, h - 10);
  FillBar(21, 1, w - 2, h - 11, White);
  graph::SetColor(White);
  // Fans white lines out from the tip to the box's corner, which also wipes the black border there
  // and opens the box into the tail. For h = 64 they end at x 21 to 30 on y 54, and at y 45 to 54
  // on x 20.
  for (int i = 1; i <= 10; ++i) {
    graph::Line(0, h - 1, i + 20, h - 10);
    graph::Line(0, h - 1, 20, h + i - 20);
  }
  graph::SetColor(Black);
  graph::Line(0, h - 1, 20, h - 20);
  graph::Line(0, h - 1, 30, h - 10);
  for (int i = 1; i <= LineCount(lines); ++i)
    graph::OutTextXY(25, kLineHeight * i - 11, lines->GetText(i).view());
}

void SpeechBubble::Describe(ViewDescription& out) const {
  for (int i = 1; i <= LineCount(lines); ++i) out.lines.push_back(lines->GetText(i).str());
}

}  // namespace tk
