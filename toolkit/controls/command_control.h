// The common base of the controls that fire a command: a pressed state, the command number,
// a hot key and behaviour options. Controls never need the focus: they react to the mouse,
// and to their hot key whenever their owner is in the active chain.
#pragma once

#include <cstdint>

#include "toolkit/views/view.h"

namespace tk {

enum ControlOptions : uint16_t {
  CaseInsensitiveKey = 1,  // key codes below 256 are upper-cased (a-z) before comparing
  LongKeyPress = 2,        // a hot-key press stays shown 2 ticks longer
  ToggleControl = 4,       // each click or hot key flips `pressed` and posts the command
  RepeatingControl = 8,    // held down with the pointer inside: posts on every ButtonHeld
};

class CommandControl : public View {
 public:
  CommandControl(int x, int y, int width, int height, uint16_t command, uint16_t hotKey,
                 uint16_t options);

  void OnEvent(Event& event) override;
  std::string_view TypeName() const override { return "CommandControl"; }
  void Describe(ViewDescription& out) const override;

  virtual void Press();    // pressed := true, then Display
  virtual void Release();  // pressed := false, then Display

  // The key fires this control (hot key 0 is no key).
  bool IsHotKey(uint16_t code) const;
  bool HasOption(ControlOptions option) const { return (options & option) != 0; }

  bool pressed = false;  // shown pressed in; for a toggle control, "on"
  uint16_t options;
  uint16_t command;
  uint16_t hotKey;
};

}  // namespace tk
