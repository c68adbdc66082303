// The "CODE" dialog in which the pupil types a personal code, or picks one of the codes
// already registered with " Lister ". Its data record is a CodeRecord.
#pragma once

#include "toolkit/controls/edit_line.h"
#include "toolkit/controls/window.h"
#include "toolkit/shell/pupil_identity.h"

namespace tk {

class CodeDialog : public Window {
 public:
  static constexpr int kWidth = 240, kHeight = 96;

  // Above the centre of the screen; the input line has the focus.
  CodeDialog();

  // Letters are raised to capitals and every other character but digits, "_", Enter,
  // Escape and Backspace is ignored, so a typed code is always a valid one. " Lister "
  // (Alt-L) opens the list of codes; a code chosen there fills the input line and the
  // dialog stays open.
  void OnEvent(Event& event) override;
  void PaintFace() override;  // the window, then "Entre ton code : " in dark grey
  std::string_view TypeName() const override { return "CodeDialog"; }
  void Describe(ViewDescription& out) const override;  // spoken: the prompt

  EditLine* field = nullptr;  // none when it could not be made (status 1)

 private:
  void ListCodes();
};

// Runs the code dialog: the code typed and confirmed, or the empty text when the dialog
// was left another way (Escape, a right click, Alt-X) or confirmed empty.
Text<8> AskPupilCode();

}  // namespace tk
