// Two horizontal lines, one above the other: the engraved groove under a title and the bar
// of a written fraction.
#pragma once

#include <cstdint>

namespace fraction {

// In the current viewport: colour1 from (x, y) to (x + length, y), then colour2 on row
// y + thickness - 1 (with thickness 1 it covers the first). Both solid and one pixel thick;
// the caller's line style, pattern and thickness are kept.
void DrawLinePair(int x, int y, int length, int thickness, uint8_t colour1, uint8_t colour2);

}  // namespace fraction
