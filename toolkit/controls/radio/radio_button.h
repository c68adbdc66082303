// Round radio buttons: the radio buttons among the children of one owner form a group in
// which exactly one is pressed once any has been. Selecting one posts ToolChangedCommand.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/command_control.h"

namespace tk {

enum : uint16_t {
  ToolChangedCommand = 14,  // a radio button was selected; the info is the button
};

class RadioButton : public CommandControl {
 public:
  // The circle's centre at (cx, cy) in the owner's coordinates, the label on its right:
  // 8 pixels a label character + 22 wide, 12 high. No hot key; never active.
  RadioButton(int cx, int cy, std::string_view label);

  // The sunken ring and the label once a Drawn cycle; every call shows or clears the dot.
  void Display() override;
  // Its part of a data record: one byte, 1 when pressed.
  void StoreData(uint8_t* data) override;
  uint16_t DataLength() override { return 1; }
  void LoadData(const uint8_t*) override {}
  std::string_view TypeName() const override { return "RadioButton"; }
  void Describe(ViewDescription& out) const override;

  // Pressed, ToolChangedCommand posted, the others of the group released.
  void Press() override;
  // Released only while another of the group is pressed: a click on the pressed one
  // leaves it pressed.
  void Release() override;

  static constexpr std::string_view kTag = "RadioButton";

  Text<255> kindTag{kTag};  // the siblings that carry it form the group
  Text<255> label;

 private:
  bool OtherPressed();
};

}  // namespace tk
