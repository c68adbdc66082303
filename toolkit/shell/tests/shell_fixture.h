// Support for the tests of the pupil identification and of the exercise shell: an
// application built on the shell, run in a fresh current directory on the scripted host
// (the pupil's part played through the real input services, one step at a time).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/help/tests/scripted_test.h"
#include "toolkit/shell/exercise_shell.h"
#include "toolkit/system/tests/other_options.h"

namespace tk::testing {

// The smallest program on the shell: it notes the commands it sees, takes
// NextExerciseCommand and paints only the bottom bar.
class TestShell : public ExerciseShell {
 public:
  using ExerciseShell::ExerciseShell;
  void OnEvent(Event& event) override {
    if (event.kind == Command) commands.push_back(event.command().number);
    ExerciseShell::OnEvent(event);
    if (event.IsCommand(RecordResultCommand)) stillExpected.push_back(event.command().value);
    if (event.IsCommand(NextExerciseCommand)) {
      ++exercisesStarted;
      event.Consume();
    }
  }
  void PaintFace() override { PaintBottomBar(); }
  // The hooks as a program gives them, once `ownHooks` is set.
  Str FailureText(const Str& score) const override {
    if (!ownHooks) return ExerciseShell::FailureText(score);
    Str text("Pas encore : ");
    text.Append(score.view());
    return text;
  }
  int KeptScore(int sum) const override { return ownHooks && sum > 100 ? 100 : sum; }

  bool ownHooks = false;

  std::vector<uint16_t> commands;   // every command that reached the program
  std::vector<int> stillExpected;   // the number each RecordResultCommand carried back
  int exercisesStarted = 0;
};

class ShellTest : public OnScriptHost<TestShell> {
 protected:
  void TearDown() override {
    OnScriptHost::TearDown();
    SetAppOptions({});
    platform::SetParams({"shell_tests"});
  }

  // The shell given those options, with those parameters after the program's path.
  void Start(std::vector<std::string> params = {}, const AppOptions& options = {}) {
    params.insert(params.begin(), "shell_tests");
    platform::SetParams(params);
    app.emplace(options);
    ASSERT_TRUE(app->StatusOk());
  }
  // The application's whole run.
  uint8_t Run() { return RunModal(&*app); }

  // The number of the command waiting in the pending slot; 0 when none.
  static uint16_t Pending() {
    const Event& e = inputState().pending;
    return e.kind == Command ? e.command().number : 0;
  }

  // A step that checks that a message box shows `message` (code page 437), then Enter.
  void ExpectMessage(std::string message) {
    script.Then([message] {
      auto boxes = ViewsOf("InfoBox");
      ASSERT_EQ(boxes.size(), 1u) << "no message box while \"" << message << "\" was due";
      EXPECT_EQ(boxes[0].what.message, message);
    });
    script.Key(input::kEnter);
  }
  // A step that checks the yes/no question shown, then answers it.
  void ExpectQuestion(std::string question, std::string title, bool yes) {
    script.Then([question, title] {
      auto boxes = ViewsOf("YesNoBox");
      ASSERT_EQ(boxes.size(), 1u) << "no question while \"" << question << "\" was due";
      EXPECT_EQ(boxes[0].what.message, question);
      EXPECT_EQ(boxes[0].what.title, title);
    });
    script.Key(yes ? input::kEnter : input::kEscape);
  }
};

}  // namespace tk::testing
