// The XOR outline that follows the pointer while a window is moved (or a rectangle is
// resized). The view covers the whole screen; its data record is the final rectangle.
#pragma once

#include <cstdint>

#include "toolkit/views/view.h"

namespace tk {

// The rectangle of a DragOutline's data record: four little-endian 16-bit values.
struct OutlineRect {
  int16_t x = 0, y = 0, w = 0, h = 0;

  static constexpr uint16_t kBytes = 8;
  void Write(uint8_t* record) const;
  static OutlineRect Read(const uint8_t* record);
};

class DragOutline : public View {
 public:
  enum Mode : uint8_t { ResizeMode = 0, MoveMode = 1 };

  // The outline starts at (x, y, width, height), screen pixels.
  DragOutline(int x, int y, int width, int height, uint8_t mode);

  ~DragOutline() override;  // erases the outline still shown
  void OnEvent(Event& event) override;
  // Draws the outline in white with XOR writing: drawing it twice erases it.
  void Display() override;
  void LoadData(const uint8_t* data) override {}
  void StoreData(uint8_t* data) override;
  uint16_t DataLength() override { return OutlineRect::kBytes; }
  std::string_view TypeName() const override { return "DragOutline"; }

  // Move mode: the corner goes to (px, py); resize mode: the far corner does. The outline
  // stays on the screen.
  void MoveTo(int px, int py);

  int16_t rx, ry, rw, rh;
  uint8_t mode;
};

}  // namespace tk
