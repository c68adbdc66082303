/*
 * Draws two parallel lines while a scoped object keeps the caller's line settings and restores
 * them on return.
 */
#include "fraction/line_pair.h"

#include "platform/graph/graph.h"

namespace fraction {

namespace {

// Puts the line settings found at construction back at destruction.
class SavedLineSettings {
 public:
  SavedLineSettings() : saved_(graph::GetLineSettings()) {}
  ~SavedLineSettings() { graph::SetLineStyle(saved_.style, saved_.pattern, saved_.thickness); }
  // A copy would restore the settings a second time, at its own destruction.
  SavedLineSettings(const SavedLineSettings&) = delete;
  SavedLineSettings& operator=(const SavedLineSettings&) = delete;

 private:
  graph::LineSettings saved_;
};

}  // namespace

void DrawLinePair(int x, int y, int length, int thickness, uint8_t colour1, uint8_t colour2) {
  SavedLineSettings saved;
  graph::SetLineStyle(graph::kSolidLine, 0, graph::kNormWidth);
  graph::SetColor(colour1);
  graph::Line(x, y, x + length, y);
  // With y = 117 and thickness 2 the second line is on row 118. The colour is not among the saved
  // settings, so colour2 stays current afterwards.
  int second = y + thickness - 1;
  graph::SetColor(colour2);
  graph::Line(x, second, x + length, second);
}

}  // namespace fraction
