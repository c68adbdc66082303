// What the host tests draw: the toolkit's arrow pointer (hot spot 0, 0) and plain boxes.
#pragma once

#include "platform/input/mouse.h"
#include "platform/video/adapter.h"

namespace probe {

inline input::CursorShape Arrow() {
  static constexpr uint16_t screen[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                          0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x30FF,
                                          0x70FF, 0xF87F, 0xF87F, 0xFC7F};
  static constexpr uint16_t cursor[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                          0x7E00, 0x7F00, 0x7F80, 0x6C00, 0x4C00, 0x0600,
                                          0x0600, 0x0300, 0x0300, 0x0000};
  input::CursorShape shape;
  for (int i = 0; i < 16; ++i) shape.screenMask[i] = screen[i], shape.cursorMask[i] = cursor[i];
  return shape;
}

// Fills the box (corners included) with the colour, straight into the frame.
inline void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
  auto& a = video::adapter();
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) a.SetPixel(x, y, colour);
}

}  // namespace probe
