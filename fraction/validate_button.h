// The "  Valider  " button of an exercise window: a Button with a flatter edge, a single
// pixel of white (released) or dark grey (pressed) around a face that melts into the grey,
// and its caption one pixel lower than a Button's.
#pragma once

#include "toolkit/controls/button.h"

namespace fraction {

class ValidateButton : public tk::Button {
 public:
  using tk::Button::Button;

  // The face and caption once a Drawn cycle; the edge at every call.
  void Display() override;
  std::string_view TypeName() const override { return "ValidateButton"; }
};

}  // namespace fraction
