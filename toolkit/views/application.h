// The root view: owns the screen, starts and stops graphics and the input services, and
// supplies every modal loop with its events.
#pragma once

#include "toolkit/system/app_options.h"
#include "toolkit/views/view.h"

namespace tk {

class Application : public View {
 public:
  // Keeps the options in force (see SetAppOptions).
  explicit Application(int driverChoice);
  // Puts the program's options in force before anything starts.
  Application(int driverChoice, const AppOptions& options);

  ~Application() override;  // ends it, when nothing did before

  // The end of the run, once: the children (while the application is whole), then the
  // input services and the screen. The object itself goes with its destructor.
  void End();
  void OnEvent(Event& event) override;
  void FetchEvent(Event& event) override;
  Str ErrorText() override;
  std::string_view TypeName() const override { return "Application"; }

  virtual void StartVideo();
  virtual void StopVideo();
  virtual void QuitRequested();
  virtual void Idle();

  int driverChoice;  // 0 detect, 3 EGA, 9 VGA; after start-up the driver used

 private:
  bool ended_ = false;
};

// The one application (set by its constructor).
extern Application* application;

uint8_t RunModal(View* view);
// Runs a dialog over the application; loads `data` before and stores it after an accepted
// run. The view is destroyed afterwards, and nullptr or an unsound view gives 2.
uint8_t ExecView(View* view, void* data = nullptr);
void InsertView(View* view);
void PostCommand(uint16_t command, const View* sender);

// The view tree as the script's `dump` reports it.
std::string DumpViews();

// What a pupil hears of a view (code page 437): its message, else what it says it speaks,
// else its lines, else its text or caption; empty when it shows none.
std::string SpokenText(const View& view);
// The text of the topmost view under a screen point, the application's own face aside.
std::string PointedText(int x, int y);

}  // namespace tk
