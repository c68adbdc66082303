// A virtual host that plays a test's input through the real mouse driver and keyboard
// buffer, one step at a time, each once the program has taken the one before by the rule
// the headless script host and the window follow too (platform/input/step.h).
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/host/virtual_host.h"
#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"
#include "platform/input/step.h"

namespace test_support {

class StepPlayer : public host::VirtualHost {
 public:
  enum class Mode {
    // A step waits only until the program has taken the input of the step before. When the
    // steps run out, whatever still runs is ended with Alt-X (again each time it has taken
    // the key), so that a test cannot hang, and `ranOut` tells.
    kEndWithAltX,
    // A step waits until the program has taken all input given so far, whatever gave it.
    // The program must end by itself: if it goes on asking for input long after the last
    // step, the test fails and Escape is sent to close what is open.
    kScript,
  };

  struct Step {
    enum Kind { MoveTo, Buttons, Key, Idle, Tick, Call, Act } kind = Idle;
    int x = 0, y = 0;
    uint8_t buttons = 0;
    uint16_t key = 0;
    std::function<void()> call;
  };

  explicit StepPlayer(Mode mode = Mode::kEndWithAltX) : mode_(mode) {}

  StepPlayer& Move(int x, int y) {
    Step s = Make(Step::MoveTo);
    s.x = x, s.y = y;
    return Add(std::move(s));
  }
  StepPlayer& Down(bool right = false) { return Buttons(uint8_t(held_ | (right ? 2 : 1))); }
  StepPlayer& Up(bool right = false) { return Buttons(uint8_t(held_ & ~(right ? 2 : 1))); }
  StepPlayer& Click(int x, int y, bool right = false) {
    return Move(x, y).Down(right).Up(right);
  }
  // A left click a while after any earlier one (so never a double click), where `where()`
  // says (anything with x and y) when the click comes: at a view wherever it is by then.
  template <std::invocable Where>
  StepPlayer& Click(Where where) {
    return Do([this, where] {
             Advance(10);
             auto p = where();
             input::mouse().HostMove(p.x, p.y);
           })
        .Down()
        .Up();
  }
  StepPlayer& Key(uint16_t code) {
    Step s = Make(Step::Key);
    s.key = code;
    return Add(std::move(s));
  }
  StepPlayer& Type(std::string_view cp437) {
    for (unsigned char c : cp437) Key(c);
    return *this;
  }
  // Input points at which nothing new happens (a held button gives ButtonHeld at each).
  StepPlayer& Idle(int polls) {
    for (int i = 0; i < polls; ++i) Add(Make(Step::Idle));
    return *this;
  }
  // The clock moves on (two presses within 5 ticks make a double click).
  StepPlayer& Wait(int ticks) {
    Step s = Make(Step::Tick);
    s.x = ticks;
    return Add(std::move(s));
  }
  // Runs at the input point after the previous step was taken (to look at the screen);
  // the next step is given at the same input point.
  StepPlayer& Then(std::function<void()> f) { return Add(MakeCall(Step::Call, std::move(f))); }
  // A step of its own: runs at the input point after the previous step was taken, and
  // whatever input it gives is waited for like a step's.
  StepPlayer& Do(std::function<void()> f) { return Add(MakeCall(Step::Act, std::move(f))); }

  // Between two cases of a table: later presses are not double clicks of earlier ones.
  void NextCase() {
    Advance(10);
    ranOut = false;
  }
  // Every step has been given.
  bool Finished() const { return steps_.empty(); }

  void AtInputPoint() override {
    if (!Taken()) return;
    if (steps_.empty()) return OutOfSteps();
    Step s = std::move(steps_.front());
    steps_.pop_front();
    given_ = s.kind;
    switch (s.kind) {
      case Step::MoveTo: input::mouse().HostMove(s.x, s.y); break;
      case Step::Buttons: input::mouse().HostButtons(s.buttons); break;
      case Step::Key: input::keyboard().PushCode(s.key); break;
      case Step::Idle: break;
      case Step::Tick: Advance(uint32_t(s.x)); break;
      case Step::Act: s.call(); break;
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
  // After this many input points past the last step, a script's program is stuck.
  static constexpr int kStarvedInputPoints = 1000;

  StepPlayer& Buttons(uint8_t b) {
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
  static Step MakeCall(Step::Kind kind, std::function<void()> f) {
    Step s = Make(kind);
    s.call = std::move(f);
    return s;
  }
  StepPlayer& Add(Step s) {
    steps_.push_back(std::move(s));
    return *this;
  }

  bool Taken() const {
    if (mode_ == Mode::kScript) return input::AllTaken();
    switch (given_) {
      case Step::MoveTo:
      case Step::Buttons: return input::StepTaken(input::Given::kMouse);
      case Step::Key: return input::StepTaken(input::Given::kKey);
      case Step::Act: return input::AllTaken();
      default: return input::StepTaken(input::Given::kNothing);
    }
  }

  void OutOfSteps() {
    if (mode_ == Mode::kEndWithAltX) {
      ranOut = true;
      if (input::keyboard().empty()) input::keyboard().PushCode(input::kAltX);
      given_ = Step::Key;
      return;
    }
    if (++starved_ > kStarvedInputPoints) {
      ADD_FAILURE() << "the program waits for input after the last step";
      input::keyboard().PushCode(input::kEscape);
      starved_ = 0;
    }
  }

  Mode mode_;
  std::deque<Step> steps_;
  Step::Kind given_ = Step::Idle;  // the kind of the step given last
  uint8_t held_ = 0;               // the buttons the steps hold down
  int starved_ = 0;                // input points with nothing left to give (kScript)
};

}  // namespace test_support
