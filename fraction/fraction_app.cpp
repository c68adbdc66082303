#include "fraction/fraction_app.h"

#include "toolkit/controls/bevel.h"

namespace tk {

void FractionApp::OnEvent(Event& event) {
  ExerciseShell::OnEvent(event);
  if (event.IsCommand(NextExerciseCommand)) event.Consume();
}

void FractionApp::PaintFace() {
  {
    PaintScope paint(this);
    FillBar(0, 0, width - 1, height - 1, Cyan);
  }
  PaintBottomBar();
}

}  // namespace tk
