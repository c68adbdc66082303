// A button with a face colour of its own that empties the keyboard buffer when its own
// command passes through it, so that keys typed while the command is carried out are
// dropped.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/button.h"

namespace tk {

class ColourButton : public Button {
 public:
  ColourButton(int x, int y, uint16_t command, std::string_view caption, uint16_t hotKey,
               uint8_t faceColour);

  void OnEvent(Event& event) override;
  std::string_view TypeName() const override { return "ColourButton"; }
};

}  // namespace tk
