// The matching program's application: the matching exercise with its exercise file, the
// ten pairs drawn from it, the board made of their cards, and the exercise's own help.
#pragma once

#include "toolkit/system/text.h"
#include "trialien/exercise_file.h"
#include "trialien/matching_exercise.h"

namespace trialien {

class MatchingApp : public MatchingExercise {
 public:
  // `expected`: the answers that finish the exercise (1 in this program). The exercise
  // file comes from the parameters or from the file selector; without one the run is
  // ended (QuitCommand posted) before any pupil dialog.
  explicit MatchingApp(int expected);

  // Help on the exercise's own help file; the board's cards on NextExerciseCommand.
  void OnEvent(tk::Event& event) override;
  std::string_view TypeName() const override { return "MatchingApp"; }

  tk::Str exercisePath;  // as completed: directory and extension added when missing
  PairTable pairs;

 private:
  void ChooseExercise();
  void CreateBoard();

  bool boardMade_ = false;
};

}  // namespace trialien
