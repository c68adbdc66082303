// Shared by the controls' unit tests: the step player over the real mouse driver and
// keyboard buffer, screen snapshots, and a fixture that runs one application per test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/video/adapter.h"
#include "tests/support/screen.h"
#include "tests/support/step_host.h"
#include "toolkit/controls/tests/backdrop.h"
#include "toolkit/system/events.h"
#include "toolkit/system/app_options.h"
#include "toolkit/system/memory.h"
#include "toolkit/views/application.h"

namespace tk::fixture {

// Steps played through the real input services; out of steps, whatever runs gets Alt-X.
using StepHost = test_support::StepPlayer;

// The frame as palette indices.
using Frame = test_support::Screenshot;

class ControlsTest : public ::testing::Test {
 protected:
  ~ControlsTest() override {
    app.End();
    SetAppOptions({});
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
