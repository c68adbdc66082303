// The window of one exercise: its number, the picture, the question lines and two answer
// fields stacked as a written fraction above and below the fraction bar, with the
// "  Valider  " button. Validating checks the answer; a settled exercise reports its
// points to the shell and asks for the next exercise (or the end of the run).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fraction/dialog_layout.h"
#include "fraction/exercise_file.h"
#include "fraction/validate_button.h"
#include "toolkit/controls/edit_line.h"
#include "toolkit/views/view.h"

namespace fraction {

enum : uint16_t { ValidateCommand = 1871 };  // "  Valider  ", Enter

// The pencil over the denominator field, its tip (the hot spot) at the bottom left.
extern const tk::CursorShape PencilCursor;

class ExerciseDialog : public tk::View {
 public:
  static constexpr int kWidth = 450, kHeight = 240;
  // See dialog_layout.h.
  static constexpr int kFieldCapacity = layout::kFieldCapacity;
  static constexpr int kPictureWidth = layout::kPictureWidth;
  static constexpr int kPictureHeight = layout::kPictureHeight;
  static constexpr int kQuestionIndent = layout::kQuestionIndent;
  static constexpr int kQuestionColumns = layout::kQuestionColumns;
  static constexpr int kQuestionRows = layout::kQuestionRows;

  // `points`: what the exercise earns at the first try. The exercise is not owned. Without
  // one of its children the dialog has status 1.
  ExerciseDialog(int x, int y, int width, int height, int points, const ExerciseRecord* exercise);

  // ValidateCommand checks the answer and is taken, whether the exercise is settled or not.
  void OnEvent(tk::Event& event) override;
  void PaintFace() override;
  std::string_view TypeName() const override { return "ExerciseDialog"; }
  void Describe(tk::ViewDescription& out) const override;  // title and question lines

  // "Exercice n°" with the exercise's number (the answers settled so far, plus one) and
  // the series' length, 2 characters each, as they are now.
  tk::Str Title() const;

  int16_t remainingPoints;
  // Each answer checked, "verdict : numerator / denominator" (UTF-8), for the journal.
  std::vector<std::string> tries;
  const ExerciseRecord* exercise;
  // The title of this window, fixed when it is made for its exercise: what it paints and
  // what the dump reports, even once the shell's count has moved on to the next one.
  tk::Str title;
  tk::EditLine* numeratorField = nullptr;
  tk::EditLine* denominatorField = nullptr;
  ValidateButton* validateButton = nullptr;

 private:
  void Add(tk::View* child);
};

// Judges the two fields against the expected fraction and tells the pupil. True when the
// pupil must try again (a malformed value, or a wrong answer while points remain); false
// when the exercise is settled, with remainingPoints what it earns.
bool CheckAnswer(ExerciseDialog& dialog);

}  // namespace fraction
