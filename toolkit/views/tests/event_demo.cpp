// A program on the application alone: it writes every event that reaches it as one line
// on standard output ("LeftDown 10 20 t=0", ticks counted from the start), over a screen
// with one panel that shows a few texts, until Alt-X. The end-to-end tests drive it with
// scripts to see exactly what a person's actions become.
#include <cstdio>
#include <string>

#include "platform/graph/graph.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "toolkit/system/tests/other_options.h"
#include "toolkit/views/application.h"

namespace {

using namespace tk;

const char* KindName(uint16_t kind) {
  switch (kind) {
    case LeftDown: return "LeftDown";
    case LeftUp: return "LeftUp";
    case RightDown: return "RightDown";
    case RightUp: return "RightUp";
    case DoubleClick: return "DoubleClick";
    case MouseMove: return "MouseMove";
    case ButtonHeld: return "ButtonHeld";
    case LeftDrag: return "LeftDrag";
    case KeyPress: return "KeyPress";
    case Command: return "Command";
    case RightDrag: return "RightDrag";
    default: return "?";
  }
}

// A red panel at (100, 50), 200 x 100.
class Panel : public View {
 public:
  Panel() : View(100, 50, 200, 100) {}
  void PaintFace() override {
    PaintScope paint(this);
    graph::SetFillStyle(graph::kSolidFill, 4);
    graph::Bar(0, 0, width - 1, height - 1);
  }
  std::string_view TypeName() const override { return "Panel"; }
  void Describe(ViewDescription& d) const override {
    d.title = std::string(" Fenêtre "_cp);
    d.caption = std::string("  OUI  "_cp);
    d.text = std::string("Réponse \"juste\""_cp);
    d.message = std::string("Ligne un\rdeux"_cp);
    d.lines = {std::string("un"), std::string("élève"_cp)};
    d.tag = "Panel";
    d.pressed = 1;
  }
};

class Demo : public Application {
 public:
  Demo(int driver) : Application(driver), start_(BiosTicks()) {}
  std::string_view TypeName() const override { return "Demo"; }
  void OnEvent(Event& e) override {
    if (e.IsCommand(100)) {
      e.Consume();
      InsertView(new Panel);
      return;
    }
    Application::OnEvent(e);
    if (e.kind == Nothing) return;
    std::string line = KindName(e.kind);
    if (e.IsMouse())
      line += " " + std::to_string(e.mouse().x) + " " + std::to_string(e.mouse().y);
    else if (e.kind == KeyPress)
      line += " " + std::to_string(e.key().code);
    else if (e.kind == Command)
      line += " " + std::to_string(e.command().number);
    line += " t=" + std::to_string(BiosTicks() - start_);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    e.Consume();
  }

 private:
  uint32_t start_;
};

}  // namespace

int main(int argc, char** argv) {
  int rc = platform::Init(argc, argv, "event_demo");
  if (rc >= 0) return rc;
  AppOptions options;
  int driver = 9;
  for (int i = 1; i <= platform::ParamCount(); ++i) {
    if (platform::ParamStr(i) == "fraction") options = testing::kOtherOptions;
    if (platform::ParamStr(i) == "/EGA") driver = 3;
  }
  SetAppOptions(options);
  static Demo app(driver);
  if (app.StatusOk()) {
    PostCommand(100, &app);
    RunModal(&app);
  } else {
    std::printf("%s\n", app.ErrorText().utf8().c_str());
  }
  return 0;
}
