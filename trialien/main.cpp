// trialien: the matching exercise.
#include "platform/platform.h"
#include "toolkit/shell/exercise_program.h"
#include "trialien/matching_app.h"

int main(int argc, char** argv) {
  int rc = platform::Init(argc, argv, "trialien");
  if (rc >= 0) return rc;
  tk::StartGlobalServices();
  trialien::MatchingApp app(1);
  return tk::RunProgram(app);
}
