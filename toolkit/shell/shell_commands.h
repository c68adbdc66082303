// The command numbers of the exercise shell and of the pupil identification. The toolkit's
// own (QuitCommand, AcceptCommand, CancelCommand) are in toolkit/views/application.h.
#pragma once

#include <cstdint>

namespace tk {

enum ShellCommand : uint16_t {
  HelpCommand = 3,           // "  Aide  ", F1: the program's help file
  AboutCommand = 4,          // "Au Sujet", F9, Alt-F1: the About box, when the program has one
  ScoreListCommand = 60,     // Alt-I: the score browser over all the pupil's records
  IdentifyCommand = 61,      // identify the pupil whose code is known
  AskCodeCommand = 62,       // ask for the pupil code
  NextExerciseCommand = 63,  // start or continue the exercise: the program's own
  ShowScoreCommand = 65,     // "  Score ": the running and the recorded score
  RecordResultCommand = 66,  // one answer and its points; handed over directly, never posted
  ListCodesCommand = 68,     // " Lister " in the code dialog
};

}  // namespace tk
