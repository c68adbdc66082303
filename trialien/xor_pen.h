// XOR drawing for the board's moving marks (links, rubber line, ghost): drawing a mark twice
// gives the screen back. The pen restores copy writing and the line settings it found.
#pragma once

#include "platform/graph/graph.h"

namespace trialien {

class XorPen {
 public:
  XorPen(int colour, int thickness) : saved_(graph::GetLineSettings()) {
    graph::SetWriteMode(graph::kXorPut);
    graph::SetColor(colour);
    graph::SetLineStyle(graph::kSolidLine, 0, thickness);
  }
  ~XorPen() {
    graph::SetWriteMode(graph::kCopyPut);
    graph::SetLineStyle(saved_.style, saved_.pattern, saved_.thickness);
  }
  XorPen(const XorPen&) = delete;
  XorPen& operator=(const XorPen&) = delete;

 private:
  graph::LineSettings saved_;
};

}  // namespace trialien
