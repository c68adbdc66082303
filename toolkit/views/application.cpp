#include "toolkit/views/application.h"

#include "platform/graph/graph.h"
#include "platform/host/audio.h"
#include "platform/host/host.h"
#include "platform/input/keys.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "toolkit/system/files.h"

namespace tk {

Application* application = nullptr;

namespace {
bool graphicsActive = false;

// Covers a program end that never reaches StopVideo. It is a plain function over a file-level
// flag, so it needs no live Application.
void CloseGraphicsAtExit() {
  if (graphicsActive) {
    graphicsActive = false;
    graph::Close();
  }
}
}  // namespace

namespace {
// Lets the options be in force before the delegated constructor starts anything.
int WithOptions(const AppOptions& options, int choice) {
  SetAppOptions(options);
  return choice;
}
}  // namespace

Application::Application(int choice, const AppOptions& options)
    : Application(WithOptions(options, choice)) {}

Application::Application(int choice) : View(0, 0, 1, 1), driverChoice(choice) {
  flags = Selectable | Active;
  StartServices();
  StartVideo();
  cursorOwner = nullptr;
  application = this;
  host::SetDumpProvider(DumpViews);
  host::SetPointedTextProvider(PointedText);
  cursorShape = &ArrowCursor;
  MouseSetShape(cursorShape);
  MouseLimit(0, 0, width - 1, height - 1);
  MouseMoveTo(width / 2, height / 2);
  inputState().lastX = width / 2;
  inputState().lastY = height / 2;
  MouseShow();
}

void Application::StartVideo() {
  graphicsActive = false;
  int mode = 0;
  if (driverChoice == graph::kEga) mode = graph::kEgaHi;
  else if (driverChoice == graph::kVga) mode = graph::kVgaHi;
  // The driver file is looked for beside us unless one lies in the current directory.
  Str path;
  if (!FileExists("EGAVGA.BGI")) {
    path = ProgramDir;
    if (path.size() > 1 && path[path.size() - 1] == '/') path.SetLength(path.size() - 1);
  }
  int driver = driverChoice;
  if (graph::Init(driver, mode, path.view()) != graph::kOk) {
    status = kStatusNoVideo;
    return;
  }
  driverChoice = driver;
  width = int16_t(graph::MaxX() + 1);
  height = int16_t(graph::MaxY() + 1);
  graphicsActive = true;
  platform::AddExitHook(CloseGraphicsAtExit);
}

void Application::StopVideo() {
  if (!graphicsActive) return;
  platform::RemoveExitHook(CloseGraphicsAtExit);
  graph::Close();
  graphicsActive = false;
}

void Application::QuitRequested() { endState = kCancelled; }

void Application::Idle() { host::current().Wait(); }

void Application::FetchEvent(Event& event) {
  // Without a screen nobody can answer: every loop ends, and the main routine says why.
  // So too when the session ends under the program: the quit goes through every loop.
  if (status == kStatusNoVideo || host::sessionEnd() != host::SessionEnd::kNone) {
    event = Event::MakeCommand(QuitCommand);
    return;
  }
  ReadEvent(event);
  if (event.IsKey(input::kAltX)) event = Event::MakeCommand(QuitCommand);
  if (event.kind == Nothing) Idle();
}

void Application::OnEvent(Event& event) {
  if (event.IsCommand(QuitCommand)) {
    QuitRequested();
    event.Consume();
  }
  if (endState == kRunning) View::OnEvent(event);
}

Str Application::ErrorText() {
  if (status == kStatusNoVideo) return Str("Erreur d'initialisation du système vidéo."_cp);
  return View::ErrorText();
}

Application::~Application() { End(); }

void Application::End() {
  if (ended_) return;
  ended_ = true;
  DestroyChildren();
  StopServices();
  StopVideo();
  if (application == this) {
    application = nullptr;
    host::SetDumpProvider(nullptr);
    host::SetPointedTextProvider(nullptr);
  }
}

uint8_t RunModal(View* view) {
  view->Activate();
  view->Display();
  MouseSetShape(view->cursorShape);
  do {
    Event e;
    view->FetchEvent(e);
    if (e.kind != Nothing) view->OnEvent(e);
  } while (view->endState == kRunning);
  view->Deactivate();
  return view->endState;
}

uint8_t ExecView(View* view, void* data) {
  if (!view) return kCancelled;
  if (!view->StatusOk()) {
    DestroyView(view);
    return kCancelled;
  }
  View* previous = application->ActiveChild();
  application->AppendChildren(view);
  auto* record = static_cast<uint8_t*>(data);
  if (record) view->LoadData(record);
  if (host::speaker()) host::Say(SpokenText(*view));
  uint8_t result = RunModal(view);
  if (result == kAccepted && record) view->StoreData(record);
  DestroyView(view);
  if (previous) previous->Activate();
  return result;
}

void InsertView(View* view) {
  if (!view) return;
  if (!view->StatusOk()) {
    DestroyView(view);
    return;
  }
  application->AppendChildren(view);
  view->Activate();
  view->Display();
}

void PostCommand(uint16_t command, const View* sender) {
  SetPendingEvent(Event::MakeCommand(command, sender));
}

}  // namespace tk
