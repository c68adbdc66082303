// A push button with a caption: light-grey face, black text, raised when released and
// sunken when pressed; the pointer becomes a hand over it.
#pragma once

#include <string_view>

#include "toolkit/controls/colours.h"
#include "toolkit/controls/command_control.h"

namespace tk {

class Button : public CommandControl {
 public:
  // 8 pixels a caption character + 10 wide, 18 high; case-insensitive hot key with the
  // longer key press; never selectable. The caption is cut to 40 characters.
  Button(int x, int y, uint16_t command, std::string_view caption, uint16_t hotKey);

  // The face and caption are painted once a Drawn cycle; every call redraws the edge.
  void Display() override;
  std::string_view TypeName() const override { return "Button"; }
  void Describe(ViewDescription& out) const override;

  static int WidthFor(std::string_view caption);

  Text<40> caption;
  uint8_t faceColour = LightGrey;
  uint8_t textColour = Black;
};

}  // namespace tk
