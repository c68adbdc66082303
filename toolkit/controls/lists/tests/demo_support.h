// Shared by the demo programs of the list and radio controls: a program that paints every
// pixel of the screen in a colour of its own position, runs one thing the command line
// names, reports on standard output (`name=value` lines) and then waits for Alt-X, so that
// a script can look at what was left on the screen.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/tests/backdrop.h"
#include "toolkit/system/tests/other_options.h"
#include "toolkit/views/application.h"

namespace demo {

inline void Say(const std::string& name, const std::string& cp437Value) {
  std::printf("%s=%s\n", name.c_str(), cp437::ToUtf8(cp437Value).c_str());
  std::fflush(stdout);
}

inline std::string Param(int i) { return platform::ParamStr(i); }

// Parameter 1 names the options (see DemoOptions); "/EGA" anywhere asks for 640 x 350.
// `start` runs once the application's loop runs, over the backdrop; `handle`, when given,
// sees every event that the application's children left.
class DemoApp : public tk::Application {
 public:
  enum : uint16_t { StartCommand = 100 };
  using Start = void (*)(DemoApp& app);
  using Handle = void (*)(DemoApp& app, tk::Event& e);

  DemoApp(int driver, Start start, Handle handle)
      : Application(driver), start_(start), handle_(handle) {}
  void OnEvent(tk::Event& e) override {
    if (e.IsCommand(StartCommand)) {
      e.Consume();
      tk::InsertView(new tk::fixture::Backdrop);
      start_(*this);
      Say("done", "1");
      return;
    }
    Application::OnEvent(e);
    if (handle_ && e.kind != tk::Nothing) handle_(*this, e);
  }

 private:
  Start start_;
  Handle handle_;
};

inline int Main(int argc, char** argv, const char* name, DemoApp::Start start,
                DemoApp::Handle handle = nullptr) {
  int rc = platform::Init(argc, argv, name);
  if (rc >= 0) return rc;
  tk::SetAppOptions(tk::testing::DemoOptions(Param(1)));
  int driver = 9;
  for (int i = 1; i <= platform::ParamCount(); ++i)
    if (Param(i) == "/EGA") driver = 3;
  static DemoApp app(driver, start, handle);
  tk::PostCommand(DemoApp::StartCommand, &app);
  tk::RunModal(&app);
  return 0;
}

}  // namespace demo
