#include "toolkit/controls/message_box.h"

#include <algorithm>

#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/system/events.h"
#include "toolkit/views/application.h"

namespace tk {

namespace {

// Centred on the screen: the graphics library's maximum coordinates minus the size, halved.
Point Centred(int width, int height) {
  return {(graph::MaxX() - width) / 2, (graph::MaxY() - height) / 2};
}

std::string_view Cut(std::string_view text, size_t n) { return text.substr(0, n); }

}  // namespace

MessageWindow::MessageWindow(int x, int y, int w, int h, std::string_view titleText,
                             std::string_view text)
    : Window(x, y, w, h, titleText), message(text) {}

void MessageWindow::Describe(ViewDescription& out) const {
  Window::Describe(out);
  out.message = message.str();
  std::string line;
  // Splits as InfoBox::Display does: "a\r\nb" gives "a" and "b". The push after the loop adds the
  // last part even when it is empty, so an empty message gives one empty line.
  for (char c : message.view()) {
    if (c == '\r') {
      out.lines.push_back(line);
      line.clear();
    } else if (c != '\n') {
      line += c;
    }
  }
  out.lines.push_back(line);
}

InfoBox::InfoBox(std::string_view text, std::string_view titleText, int dx, int dy)
    : MessageWindow(0, 0, 0, 0, titleText, text) {
  TextMeasure m = MeasureText(message.view());
  width = int16_t(std::max(8 * m.longest + 10, 90));
  height = int16_t(16 * (m.lines + 5));
  Point at = Centred(width, height);
  x = int16_t(at.x + dx);
  y = int16_t(at.y + dy);
  okButton = new Button((width - 74) / 2, 16 * (m.lines + 3), AcceptCommand, "   OK   ",
                        input::kEnter);
  Attach(okButton);
}

void InfoBox::Display() {
  Window::Display();
  PaintScope paint(this);
  graph::SetColor(textColour);
  int px = 5, py = 32;
  // Characters are drawn one by one so that the control characters never reach the graphics
  // library; px must therefore advance here.
  for (char c : message.view()) {
    if (c == '\r') {
      px = 5;
      py += 16;
    } else if (c != '\n') {
      graph::OutTextXY(px, py, std::string_view(&c, 1));
      px += 8;
    }
  }
}

QuestionBox::QuestionBox(std::string_view prompt, std::string_view titleText, int f)
    : MessageWindow(0, 0, 0, 112, Cut(titleText, 80), Cut(prompt, 80)) {
  int promptLength = int(message.size());
  // The longer of prompt and field sets the width. Prompt 10 and field 20 give 184, so g is 12,
  // the buttons start at 12 and 98, and the field starts at 12.
  width = int16_t(std::max(f > promptLength ? 8 * f + 24 : 8 * promptLength + 24, 172));
  Point at = Centred(width, 112);
  x = int16_t(at.x);
  y = int16_t(at.y);
  field = new EditLine((width - 8 * f) / 2, 48, f);
  if (field) field->Activate();  // the focus is there when the box opens
  Attach(field);
  int g = (width - 148) / 3;
  Attach(new Button(g, 80, AcceptCommand, "   OK   ", input::kEnter));
  Attach(new Button(2 * g + 74, 80, CancelCommand, " Annule ", input::kEscape));
}

void QuestionBox::Display() {
  Window::Display();
  PaintScope paint(this);
  graph::SetColor(textColour);
  graph::OutTextXY(12, 32, message.view());
}

YesNoBox::YesNoBox(std::string_view question, std::string_view titleText)
    : MessageWindow(0, 0, 0, 96, Cut(titleText, 80), Cut(question, 80)) {
  width = int16_t(std::max(8 * int(message.size()) + 24, 160));
  Point at = Centred(width, 96);
  x = int16_t(at.x);
  y = int16_t(at.y);
  // Three gaps around two 52-pixel buttons: at the minimum width of 160, g is 18 and the buttons
  // start at 18 and 88.
  int g = (width - 104) / 3;
  Attach(new Button(g, 64, AcceptCommand, "  OUI  ", input::kEnter));
  Attach(new Button(2 * g + 52, 64, CancelCommand, "  NON  ", input::kEscape));
}

void YesNoBox::Display() {
  Window::Display();
  PaintScope paint(this);
  graph::SetColor(Black);
  graph::OutTextXY(12, 32, message.view());
}

void MessageBox(std::string_view text) { ExecView(new InfoBox(text)); }

void AskText(CountedString& answer, std::string_view prompt, std::string_view title) {
  constexpr int kLength = 20;
  // The input line's part of the data record: a counted text of capacity 20.
  uint8_t record[kLength + 1] = {};
  Text<kLength> start(answer.view());
  record[0] = uint8_t(start.size());
  std::copy(start.data(), start.data() + start.size(), record + 1);
  if (ExecView(new QuestionBox(prompt, title, kLength), record) == kAccepted)
    answer = std::string_view(reinterpret_cast<const char*>(record + 1), record[0]);
  else
    answer.Clear();
}

bool ConfirmBox(std::string_view question, std::string_view title) {
  return ExecView(new YesNoBox(question, title)) == kAccepted;
}

bool PrinterCheck() {
  if (PrinterReady()) return true;
  MessageBox(" Allumez l'imprimante, SVP... ");
  // Tested again after the box closes, so switching the printer on meanwhile is enough to go on.
  if (PrinterReady()) return true;
  MessageBox(" Imprimante hors ligne. \r        Abandon.        ");
  return false;
}

}  // namespace tk
