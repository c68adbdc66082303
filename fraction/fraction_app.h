// The fractions program's application: the exercise shell with the series read from the
// exercise file, shown one exercise window at a time, in file order.
#pragma once

#include <string>

#include "fraction/app_options.h"
#include "fraction/exercise_dialog.h"
#include "fraction/exercise_file.h"
#include "toolkit/shell/exercise_shell.h"

namespace fraction {

class FractionApp : public tk::ExerciseShell {
 public:
  // The series could not be used (the file is missing or unreadable, or holds no
  // exercise): the run does not start and ErrorText says why, naming the file.
  static constexpr uint8_t kSeriesStatus = 20;

  // The shell, then the series from ExerciseFileName() and the points per exercise.
  FractionApp();

  // The question lists, then the application's end while it is whole (the exercise
  // window's way out may repaint this face).
  ~FractionApp() override;
  // NextExerciseCommand shows the next exercise (and is taken).
  void OnEvent(tk::Event& event) override;
  // Cyan, the title picture centred at the top, the bottom bar.
  void PaintFace() override;
  tk::Str ErrorText() override;
  // "ECHEC tu n'as que 75 %".
  tk::Str FailureText(const tk::Str& score) const override;
  // The score never goes beyond 100.
  int KeptScore(int sum) const override { return sum > 100 ? 100 : sum; }
  std::string_view TypeName() const override { return "FractionApp"; }

  // Replaces the exercise window by the one of exercise `answered`.
  void ShowExercise();

  // What the program ends with when the series could not be used (see LoadFailureCode),
  // so that a launcher can tell it from a normal end; 0 otherwise.
  int exitCode() const { return exitCode_; }

  ExerciseDialog* dialog = nullptr;  // the window on the screen; none before the first
  ExerciseTable exercises;

 private:
  tk::Str failureText_;
  int exitCode_ = 0;
};

}  // namespace fraction
