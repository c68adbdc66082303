// The ready-made dialogs: a message with OK, a question with one input line, a yes/no
// question, and the printer check. Each is a Window run with ExecView.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/button.h"
#include "toolkit/controls/edit_line.h"
#include "toolkit/controls/window.h"

namespace tk {

// A window that shows a text of its own (up to 255 characters).
class MessageWindow : public Window {
 public:
  MessageWindow(int x, int y, int width, int height, std::string_view title,
                std::string_view text);
  void Describe(ViewDescription& out) const override;

  Str message;
};

// The message box: lines separated by character 13, one "   OK   " button.
class InfoBox : public MessageWindow {
 public:
  // Sized to the text and centred on the screen, shifted by (dx, dy).
  explicit InfoBox(std::string_view text, std::string_view title = " INFO ", int dx = 0,
                   int dy = 0);

  // The message from (5, 32), 16 pixels a line; line feeds are not drawn.
  void Display() override;
  std::string_view TypeName() const override { return "InfoBox"; }

  Button* okButton = nullptr;  // none when it could not be made (status 1)
};

// A prompt, an input line of `fieldLength` characters (which has the focus), OK and Annule.
class QuestionBox : public MessageWindow {
 public:
  QuestionBox(std::string_view prompt, std::string_view title, int fieldLength);

  void Display() override;  // the prompt at (12, 32)
  std::string_view TypeName() const override { return "QuestionBox"; }

  EditLine* field = nullptr;
};

// A question with "  OUI  " (Enter) and "  NON  " (Escape).
class YesNoBox : public MessageWindow {
 public:
  YesNoBox(std::string_view question, std::string_view title);

  void Display() override;  // the question at (12, 32), in black
  std::string_view TypeName() const override { return "YesNoBox"; }
};

// Shows the text in an InfoBox until OK, Enter, Escape or a right click.
void MessageBox(std::string_view text);

// Asks for a text of at most 20 characters; `answer` is shown at the start. Anything but
// OK (or Enter) leaves the empty text.
void AskText(CountedString& answer, std::string_view prompt, std::string_view title);

// True when the pupil answers "  OUI  ".
bool ConfirmBox(std::string_view question, std::string_view title);

// True when the printer is ready, asking once for it to be switched on.
bool PrinterCheck();

}  // namespace tk
