#include "trialien/matching_app.h"

#include "toolkit/controls/bevel.h"

namespace tk {

MatchingApp::MatchingApp(int expected) {
  questionCount = int16_t(expected);
  version = "2.0";
}

void MatchingApp::OnEvent(Event& event) {
  ExerciseShell::OnEvent(event);
  if (event.IsCommand(NextExerciseCommand)) event.Consume();
}

void MatchingApp::PaintFace() {
  {
    PaintScope paint(this);
    FillBar(0, 0, width - 1, height - 1, LightRed);
    Bevel(0, 0, width, height, LightGrey, White, Black, DarkGrey);
    FillBar(0, height - 50, width - 1, height - 26, LightMagenta);
    Bevel(0, 0, width, height - 50, LightGrey, White, Black, DarkGrey);
  }
  PaintBottomBar();
}

}  // namespace tk
