/*
 * Sets the face colour after Button's constructor has run, and flushes waiting keys before Button
 * handles the event.
 */
#include "toolkit/controls/radio/colour_button.h"

namespace tk {

ColourButton::ColourButton(int x, int y, uint16_t command_, std::string_view text,
                           uint16_t key, uint8_t face)
    : Button(x, y, command_, text, key) {
  faceColour = face;
}

void ColourButton::OnEvent(Event& event) {
  if (event.IsCommand(command)) FlushKeys();
  Button::OnEvent(event);
}

}  // namespace tk
