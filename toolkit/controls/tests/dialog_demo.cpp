// A small program that opens the toolkit's dialogs over a patterned screen, for the
// end-to-end tests. Results go to standard output, one `name=value` line each; after the
// dialogs the program waits for Alt-X so that a script can look at the screen they left.
//
//   dialog_demo OPTIONS KIND [ARGS...] [/EGA]
//   OPTIONS  trialien (the defaults) | fraction (every option turned)
//   KIND     message TEXT                      (\r and \n in TEXT stand for 13 and 10)
//            confirm QUESTION TITLE
//            ask PROMPT TITLE START
//            edit CAPACITY1 CAPACITY2 START1 START2
//            windows                           (a window whose " Autre " button, key A,
//                                               opens a second one over it)
//            buttons                           (plain, toggle and repeating buttons)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit_line.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/controls/tests/backdrop.h"
#include "toolkit/controls/window.h"
#include "toolkit/system/tests/other_options.h"
#include "toolkit/views/application.h"

namespace {

using namespace tk;

// PlainCommand to RepeatCommand must stay consecutive: ButtonsWindow tests them as one range, 201
// to 203.
enum : uint16_t { StartCommand = 100, OtherCommand = 200, PlainCommand = 201,
                  ToggleCommand = 202, RepeatCommand = 203 };

// Flushed line by line, so that a reader has each result while the program still waits for Alt-X.
void Say(const std::string& name, const std::string& cp437Value) {
  std::printf("%s=%s\n", name.c_str(), cp437::ToUtf8(cp437Value).c_str());
  std::fflush(stdout);
}

std::string Param(int i) { return platform::ParamStr(i); }

// Replaces a backslash followed by r or n with one control character and skips both; a backslash
// before anything else, or at the end, is kept. The four characters a, \, r, b become three: a,
// 13, b.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'r' || s[i + 1] == 'n')) {
      out += s[i + 1] == 'r' ? '\r' : '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

class SecondWindow : public Window {
 public:
  // Lies over part of FirstWindow, which covers x 100 to 399 and y 100 to 299: the two share x 250
  // to 399 and y 180 to 299.
  SecondWindow() : Window(250, 180, 260, 160, "SECOND") {}
};

class FirstWindow : public Window {
 public:
  FirstWindow() : Window(100, 100, 300, 200, "PREMIER") {
    Attach(new Button(20, 40, OtherCommand, " Autre ", 'A'));
  }
  // The command is consumed before the second window runs. ExecView returns when that window has
  // ended, so `second=` is printed before the `first=` of Start.
  void OnEvent(Event& e) override {
    Window::OnEvent(e);
    if (e.IsCommand(OtherCommand)) {
      e.Consume();
      Say("second", std::to_string(ExecView(new SecondWindow)));
    }
  }
};

class ButtonsWindow : public Window {
 public:
  ButtonsWindow() : Window(100, 100, 400, 150, "BOUTONS") {
    Attach(new Button(20, 40, PlainCommand, " Bouton ", 'B'));
    toggle = new Button(120, 40, ToggleCommand, " Bascule ", 'T');
    if (toggle) toggle->options = CaseInsensitiveKey | ToggleControl;
    Attach(toggle);
    auto* repeat = new Button(240, 40, RepeatCommand, " Repete ", 0);
    if (repeat) repeat->options = RepeatingControl;
    Attach(repeat);
  }
  void OnEvent(Event& e) override {
    Window::OnEvent(e);
    if (e.kind == Command && e.command().number >= PlainCommand && e.command().number <= RepeatCommand) {
      Say("command", std::to_string(e.command().number));
      if (e.command().number == ToggleCommand && toggle) Say("toggled", toggle->pressed ? "1" : "0");
      e.Consume();
    }
  }
  Button* toggle = nullptr;
};

class EditWindow : public Window {
 public:
  EditWindow(int cap1, int cap2) : Window(120, 120, 400, 130, "SAISIE") {
    first = new EditLine(8, 40, cap1);
    if (first) first->Activate();
    Attach(first);
    Attach(new Button(8, 100, AcceptCommand, "   OK   ", 13));
    second = new EditLine(8, 70, cap2);
    Attach(second);
    Attach(new Button(100, 100, CancelCommand, " Annule ", 27));
  }
  EditLine* first = nullptr;
  EditLine* second = nullptr;
};

// The record holds one counted string per field: a length byte, then room for the field's
// capacity. With capacities 3 and 5 the second part starts at byte 4.
void RunEdit() {
  int cap1 = std::atoi(Param(3).c_str()), cap2 = std::atoi(Param(4).c_str());
  auto* w = new EditWindow(cap1, cap2);
  if (!w) return;
  std::vector<uint8_t> record(size_t(w->DataLength()));
  size_t second = size_t(w->first ? w->first->DataLength() : 0);
  Text<255> start1(Param(5)), start2(Param(6));
  // Cuts the text to the field's capacity, so that a long start text can't run into the next part
  // or past the record.
  auto put = [&](size_t at, const CountedString& s, size_t cap) {
    size_t n = std::min(s.size(), cap);
    record[at] = uint8_t(n);
    std::copy(s.data(), s.data() + n, record.begin() + long(at) + 1);
  };
  put(0, start1, size_t(cap1));
  put(second, start2, size_t(cap2));
  // Accepting writes the edited texts back to the record; after a cancel it still holds the start
  // texts, and those are printed.
  Say("end", std::to_string(ExecView(w, record.data())));
  auto get = [&](size_t at) {
    return std::string(reinterpret_cast<const char*>(&record[at + 1]), record[at]);
  };
  Say("field1", "[" + get(0) + "]");
  Say("field2", "[" + get(second) + "]");
}

class DemoApp : public Application {
 public:
  explicit DemoApp(int driver) : Application(driver) {}
  // Start runs its dialog inside this call, so the command is consumed first; the application's
  // own loop goes on when the dialog has ended.
  void OnEvent(Event& e) override {
    if (e.IsCommand(StartCommand)) {
      e.Consume();
      Start();
      return;
    }
    Application::OnEvent(e);
  }

 private:
  void Start() {
    InsertView(new fixture::Backdrop);
    std::string kind = Param(2);
    if (kind == "message") {
      MessageBox(Unescape(Param(3)));
      Say("message", "closed");
    } else if (kind == "confirm") {
      Say("confirm", ConfirmBox(Param(3), Param(4)) ? "true" : "false");
    } else if (kind == "ask") {
      Str answer(Param(5));
      AskText(answer, Param(3), Param(4));
      Say("answer", "[" + answer.str() + "]");
    } else if (kind == "edit") {
      RunEdit();
    } else if (kind == "windows") {
      Say("first", std::to_string(ExecView(new FirstWindow)));
    } else if (kind == "buttons") {
      auto* w = new ButtonsWindow;
      Say("end", std::to_string(ExecView(w)));
    }
    Say("done", "1");
  }
};

int DriverChoice() {
  // Every parameter is looked at, because the number of arguments before /EGA depends on KIND.
  for (int i = 1; i <= platform::ParamCount(); ++i)
    if (Param(i) == "/EGA") return 3;
  return 9;
}

}  // namespace

int main(int argc, char** argv) {
  int rc = platform::Init(argc, argv, "dialog_demo");
  if (rc >= 0) return rc;
  SetAppOptions(testing::DemoOptions(Param(1)));
  static DemoApp app(DriverChoice());
  PostCommand(StartCommand, &app);
  RunModal(&app);
  return 0;
}
