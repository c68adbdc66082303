// Shared by the fractions program's unit tests: an application on the exercise shell over
// the controls' stepping virtual host, so that input goes through the real mouse driver,
// keyboard buffer and pending-event slot, and message boxes are answered by steps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fraction/app_options.h"
#include "fraction/exercise_dialog.h"
#include "fraction/exercise_file.h"
#include "platform/platform.h"
#include "toolkit/controls/tests/controls_fixture.h"
#include "toolkit/help/tests/scripted_test.h"
#include "toolkit/shell/exercise_shell.h"
#include "toolkit/system/files.h"

namespace fraction::testing {

using tk::fixture::Frame;
using tk::fixture::StepHost;

// The shell with a black face, noting the points reported to it.
class TestShell : public tk::ExerciseShell {
 public:
  void OnEvent(tk::Event& event) override {
    if (event.IsCommand(tk::RecordResultCommand)) reported.push_back(int16_t(event.command().value));
    ExerciseShell::OnEvent(event);
  }
  void PaintFace() override {}
  std::vector<int> reported;
};

// A path relative to the program directory (as exercise files and pictures are named)
// that leads to `target`.
inline std::string FromProgramDir(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  tk::LocateProgram();
  return fs::relative(fs::absolute(target), fs::canonical(std::string(tk::ProgramDir.view())))
      .string();
}

// A bundled file beside the programs, named from the program directory.
inline std::string Bundled(const std::string& name) {
  return FromProgramDir(std::filesystem::path(SUITE_BIN_DIR) / name);
}

// Installs the stepping host for the life of a test; every test starts from the same
// input state, with the fractions program's options.
class HostedTest : public tk::testing::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    host::Install(&steps);
    input::keyboard().Clear();
    input::mouse().HostButtons(0);
    tk::inputState().pending = tk::Event{};
    tk::SetAppOptions(kAppOptions);
    pointsPerExercise = 5;
  }
  void TearDown() override {
    EXPECT_FALSE(steps.ranOut) << "the code under test asked for more input than the steps";
    app = nullptr;
    shell.reset();
    host::Install(nullptr);
    tk::SetAppOptions({});
    platform::SetParams({"fraction_unit_tests"});
    tk::SetMemoryBudget(std::nullopt);
    InTempDir::TearDown();
  }

  // The test shell with those parameters after the program's path; its first command
  // (asking for the pupil) is dropped, so that only the test's own input arrives.
  void StartShell(std::vector<std::string> params = {}) {
    params.insert(params.begin(), "fraction_unit_tests");
    platform::SetParams(params);
    shell.emplace();
    app = &*shell;
    ASSERT_TRUE(shell->StatusOk());
    tk::inputState().pending = tk::Event{};
  }

  // An exercise window at its place on the screen, inserted and drawn.
  ExerciseDialog* ShowDialog(const ExerciseRecord* record, int points) {
    auto* d = new ExerciseDialog((app->width - ExerciseDialog::kWidth) / 2, 70,
                                 ExerciseDialog::kWidth, ExerciseDialog::kHeight, points, record);
    tk::InsertView(d);
    return d;
  }

  // The two fields' texts, as the window's data record holds them.
  static void Fill(ExerciseDialog* d, std::string_view numerator, std::string_view denominator) {
    uint8_t record[12] = {};
    record[0] = uint8_t(numerator.size());
    numerator.copy(reinterpret_cast<char*>(record + 1), 5);
    record[6] = uint8_t(denominator.size());
    denominator.copy(reinterpret_cast<char*>(record + 7), 5);
    d->LoadData(record);
  }

  static tk::Point Centre(const tk::View* v) {
    tk::Point o = v->Origin();
    return {o.x + v->width / 2, o.y + v->height / 2};
  }

  StepHost steps;
  std::optional<TestShell> shell;
  tk::Application* app = nullptr;
};

}  // namespace fraction::testing
