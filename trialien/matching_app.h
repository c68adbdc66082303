// The matching program's application. For now it is the exercise shell with the program's
// face: the board, the element cards and the verification come on top of it.
#pragma once

#include "toolkit/shell/exercise_shell.h"

namespace tk {

class MatchingApp : public ExerciseShell {
 public:
  // `expected`: the answers that finish the exercise (1 in this program).
  explicit MatchingApp(int expected);

  // NextExerciseCommand has no exercise to start yet: it is taken and nothing happens.
  void OnEvent(Event& event) override;
  void PaintFace() override;  // the work area, the tool strip and the bottom bar
  std::string_view TypeName() const override { return "MatchingApp"; }
};

}  // namespace tk
