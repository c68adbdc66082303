#include "toolkit/controls/command_control.h"

#include "toolkit/system/app_options.h"
#include "toolkit/views/application.h"

namespace tk {

CommandControl::CommandControl(int x, int y, int width, int height, uint16_t command_,
                               uint16_t hotKey_, uint16_t options_)
    : View(x, y, width, height), options(options_), command(command_), hotKey(hotKey_) {}

void CommandControl::Describe(ViewDescription& out) const { out.pressed = pressed ? 1 : 0; }

void CommandControl::Press() {
  pressed = true;
  Display();
}

void CommandControl::Release() {
  pressed = false;
  Display();
}

bool CommandControl::IsHotKey(uint16_t code) const {
  if (hotKey == 0) return false;
  // Only the incoming code is folded, 'a' (97) to 'A' (65), so with this option a lower-case
  // hotKey would never match.
  if (HasOption(CaseInsensitiveKey) && code >= 'a' && code <= 'z') code = uint16_t(code - 'a' + 'A');
  return code == hotKey;
}

void CommandControl::OnEvent(Event& event) {
  View::OnEvent(event);
  if (!owner || !owner->IsActiveChain()) return;
  if (appOptions().dropKeysAfterCommand && event.IsCommand(command)) FlushKeys();

  bool toggle = HasOption(ToggleControl);
  switch (event.kind) {
    case LeftDown:
      if (!ContainsMouse(event)) return;
      if (toggle) {
        PostCommand(command, this);
        event.Consume();
        if (pressed) Release(); else Press();
      } else {
        if (!pressed) Press();
        event.Consume();
      }
      return;
    case ButtonHeld:
      if (!HasOption(RepeatingControl) || !pressed) return;
      if (ContainsMouse(event)) PostCommand(command, this);
      event.Consume();
      return;
    case LeftUp:
      if (toggle) {
        if (ContainsMouse(event)) event.Consume();
        return;
      }
      if (!pressed) return;
      if (!HasOption(RepeatingControl) && ContainsMouse(event))
        PostCommand(command, this);
      Release();
      event.Consume();
      return;
    case KeyPress:
      if (!IsHotKey(event.key().code)) return;
      if (toggle && pressed) Release(); else Press();
      PostCommand(command, this);
      if (HasOption(LongKeyPress)) WaitTicks(2);
      WaitTicks(2);
      if (!toggle) Release();
      event.Consume();
      return;
    default:
      return;
  }
}

}  // namespace tk
