// What the window shows, without SDL: the adapter's frame with the mouse pointer drawn in
// as the driver draws it (never into video memory), each colour as the colour mode shows
// it, scaled into a 4:3 picture with black bars around; and after the first picture, the
// rectangles that changed, so that only those are repainted. The SDL host composes into
// the window surface; tests compose into plain memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/host/sdl/scaler.h"

namespace host::sdl {

// 32-bit pixels, rows `pitch` pixels apart.
struct Target {
  uint32_t* pixels = nullptr;
  int w = 0, h = 0;
  size_t pitch = 0;
};
// 0xRRGGBB to the target's pixel.
using MapRgb = std::function<uint32_t(uint32_t rgb)>;

class FrameComposer {
 public:
  // Draws what changed since the last picture into `target` and gives the rectangles of
  // it to show again (the whole target when all of it was drawn).
  void Compose(const Target& target, const MapRgb& map, std::vector<Area>& changed);
  // The target's pixels may be gone (a new window surface): the next picture is whole.
  void RepaintAll() { repaintAll_ = true; }

 private:
  Scaler scaler_;
  // The frame's colour indices with the pointer drawn in, as composed now and as shown
  // last, and the colours they had: only picture pixels whose frame pixels differ change.
  std::vector<uint8_t> visible_, shown_;
  uint32_t shownColours_[256] = {};
  int shownW_ = -1, shownH_ = -1;  // target size at the last picture
  bool shownGraphics_ = false;
  bool repaintAll_ = true;
  std::vector<uint32_t> rowPixels_;  // one frame row in target pixels
};

}  // namespace host::sdl
