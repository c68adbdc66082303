// The main routine shared by the exercise programs:
//
//   int main(int argc, char** argv) {
//     int rc = platform::Init(argc, argv, "program");
//     if (rc >= 0) return rc;
//     tk::StartGlobalServices();
//     ProgramApp app;  // an ExerciseShell given the program's AppOptions
//     return tk::RunProgram(app);
//   }
#pragma once

#include "toolkit/views/application.h"

namespace tk {

// The services the whole program shares, in their order: the graphics library (its driver
// is built in), the allocation rule (the allocation service's own: a request the heap
// cannot satisfy gives none), the printer channel (opened per print job), the
// extended-memory manager. A program's own start-up steps follow.
void StartGlobalServices();

// The program's whole life: runs the application until its end state is set (not at all
// when it could not start), ends it (its children, the input services, the screen), and
// answers the exit code: 0
// after a normal run. An application that is not sound writes its error text as one line
// on standard output, shows it in a box of its own where a display exists (started from
// the menu, nobody reads standard output), and answers 1. A run ended by the session's
// end answers 128 + the signal, or 1 when the display was lost.
// The object goes at the end of main: never a static, whose destructor would run inside
// `exit` while the application may still be running.
int RunProgram(Application& app);

}  // namespace tk
