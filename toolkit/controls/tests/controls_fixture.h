// Shared by the controls' unit tests: a virtual host that plays a list of input steps
// through the real mouse driver and keyboard buffer, each once the program has taken the
// one before, and a fixture that runs one application per test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/host/virtual_host.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/video/adapter.h"
#include "toolkit/controls/tests/backdrop.h"
#include "toolkit/system/events.h"
#include "toolkit/system/flavour.h"
#include "toolkit/system/memory.h"
#include "toolkit/views/application.h"

namespace tk::fixture {

class StepHost : public host::VirtualHost {
 public:
  struct Step {
    enum Kind { MoveTo, Buttons, Key, Idle, Tick, Call } kind = Idle;
    int x = 0, y = 0;
    uint8_t buttons = 0;
    uint16_t key = 0;
    std::function<void()> call;
  };

  StepHost& Move(int x, int y) {
    Step s = Make(Step::MoveTo);
    s.x = x, s.y = y;
    return Add(std::move(s));
  }
  StepHost& Down(bool right = false) { return Buttons(uint8_t(held_ | (right ? 2 : 1))); }
  StepHost& Up(bool right = false) { return Buttons(uint8_t(held_ & ~(right ? 2 : 1))); }
  StepHost& Click(int x, int y, bool right = false) { return Move(x, y).Down(right).Up(right); }
  StepHost& Key(uint16_t code) {
    Step s = Make(Step::Key);
    s.key = code;
    return Add(std::move(s));
  }
  StepHost& Type(const std::string& cp437) {
    for (unsigned char c : cp437) Key(c);
    return *this;
  }
  // Input points at which nothing new happens (a held button gives ButtonHeld at each).
  StepHost& Idle(int polls) {
    for (int i = 0; i < polls; ++i) Add(Make(Step::Idle));
    return *this;
  }
  // The clock moves on (two presses within 5 ticks make a double click).
  StepHost& Wait(int ticks) {
    Step s = Make(Step::Tick);
    s.x = ticks;
    return Add(std::move(s));
  }
  // Between two cases of a table: later presses are not double clicks of earlier ones.
  void NextCase() {
    Advance(10);
    ranOut = false;
  }
  // Runs at the input point after the previous step was taken (to look at the screen).
  StepHost& Then(std::function<void()> f) {
    Step s = Make(Step::Call);
    s.call = std::move(f);
    return Add(std::move(s));
  }

  void AtInputPoint() override {
    if (!Taken()) return;
    if (steps_.empty()) {
      // Whatever is still running is ended, so that a test cannot hang.
      ranOut = true;
      if (input::keyboard().empty()) input::keyboard().PushCode(301);
      current_ = Step::Key;
      return;
    }
    Step s = std::move(steps_.front());
    steps_.pop_front();
    current_ = s.kind;
    switch (s.kind) {
      case Step::MoveTo: input::mouse().HostMove(s.x, s.y); break;
      case Step::Buttons: input::mouse().HostButtons(s.buttons); break;
      case Step::Key: input::keyboard().PushCode(s.key); break;
      case Step::Idle: break;
      case Step::Tick: Advance(uint32_t(s.x)); break;
      case Step::Call: s.call(); AtInputPoint(); break;
    }
  }

  // Busy waits on the tick counter come through here.
  void WaitTick() override {
    VirtualHost::WaitTick();
    if (onWaitTick) onWaitTick();
  }

  bool ranOut = false;  // the steps ran out before the code under test was done
  std::function<void()> onWaitTick;

 private:
  StepHost& Buttons(uint8_t b) {
    held_ = b;
    Step s = Make(Step::Buttons);
    s.buttons = b;
    return Add(std::move(s));
  }
  static Step Make(Step::Kind kind) {
    Step s;
    s.kind = kind;
    return s;
  }
  StepHost& Add(Step s) {
    steps_.push_back(std::move(s));
    return *this;
  }
  bool Taken() const {
    switch (current_) {
      case Step::MoveTo:
      case Step::Buttons: return input::mouse().queriesSinceChange() > 0;
      case Step::Key: return input::keyboard().empty();
      default: return true;
    }
  }

  std::deque<Step> steps_;
  Step::Kind current_ = Step::Idle;
  uint8_t held_ = 0;
};

// The frame as palette indices.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
  static Frame Grab() {
    const auto& a = video::adapter();
    return {a.width(), a.height(), {a.pixels(), a.pixels() + size_t(a.width()) * a.height()}};
  }
  // Pixels that differ from `other`, and the box around them.
  int Differences(const Frame& other, int* left = nullptr, int* top = nullptr,
                  int* right = nullptr, int* bottom = nullptr) const {
    int n = 0, l = width, t = height, r = -1, b = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) != other.At(x, y)) {
          ++n;
          l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
    if (left) *left = l, *top = t, *right = r, *bottom = b;
    return n;
  }
  int Count(uint8_t colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += At(x, y) == colour;
    return n;
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  ~ControlsTest() override {
    app.Destroy(false);
    SetFlavour(Flavour::Trialien);
    SetMemoryBudget(std::nullopt);
  }

  // A patterned screen under everything the test opens.
  void PaintBackdrop() { InsertView(new Backdrop); }
  void FillScreen(uint8_t colour) {
    PaintScope paint(&app);
    graph::SetFillStyle(graph::kSolidFill, colour);
    graph::Bar(0, 0, app.width - 1, app.height - 1);
  }

  StepHost steps;

 private:
  struct Install {
    explicit Install(host::Host* h) {
      host::Install(h);
      input::keyboard().Clear();
      input::mouse().HostButtons(0);
      inputState().pending = Event{};
    }
    ~Install() { host::Install(nullptr); }
  } install_{&steps};

 protected:
  Application app{9};
};

}  // namespace tk::fixture
