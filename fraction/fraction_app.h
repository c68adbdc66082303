// The fractions program's application. For now it is the exercise shell with the
// program's face: the series and its exercise windows come on top of it.
#pragma once

#include "toolkit/shell/exercise_shell.h"

namespace tk {

class FractionApp : public ExerciseShell {
 public:
  FractionApp() = default;

  // NextExerciseCommand has no exercise to show yet: it is taken and nothing happens.
  void OnEvent(Event& event) override;
  void PaintFace() override;  // cyan, then the bottom bar
  std::string_view TypeName() const override { return "FractionApp"; }
};

}  // namespace tk
