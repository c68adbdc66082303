// fraction: the fractions exercise.
#include "fraction/evaluator/evaluator.h"
#include "fraction/fraction_app.h"
#include "platform/platform.h"
#include "toolkit/shell/exercise_program.h"

int main(int argc, char** argv) {
  int rc = platform::Init(argc, argv, "fraction");
  if (rc >= 0) return rc;
  tk::StartGlobalServices();
  eval::StartEvaluator();
  fraction::FractionApp app;
  // Known once the series is read; the run itself still ends as every run does.
  int failure = app.exitCode();
  int ended = tk::RunProgram(app);
  return failure != 0 ? failure : ended;
}
