#include "toolkit/shell/exercise_program.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/host/host.h"
#include "platform/text/cp437.h"
#include "toolkit/system/files.h"

#include "toolkit/storage/extended_memory.h"

namespace tk {

void StartGlobalServices() {
  // The extended-memory manager looks for its driver once, at the start.
  XmsReset();
  XmsPresent();
}

int RunProgram(Application& app) {
  // An application whose screen did not start has nothing to run: it only reports.
  if (app.StatusOk()) RunModal(&app);
  bool sound = app.StatusOk();
  std::string failure = sound ? std::string() : app.ErrorText().utf8();
  if (!sound) std::printf("%s\n", failure.c_str());
  std::fflush(stdout);
  app.End();  // the black window goes before the box that says why
  if (!sound) {
    host::current().ShowStartFailure(failure);
    return 1;
  }
  host::SessionEnd end = host::sessionEnd();
  if (end != host::SessionEnd::kNone) {
    // For the session's log: the program did not just vanish.
    std::string name = cp437::ToUtf8(ProgramName.view());
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::fprintf(stderr, "%s : %s, le programme s'est arrêté comme par « Quitte ».\n",
                 name.c_str(),
                 end == host::SessionEnd::kDisplayLost ? "l'écran a été fermé"
                 : end == host::SessionEnd::kHangUp    ? "fin de la session (SIGHUP)"
                                                       : "fin de la session (SIGTERM)");
  }
  return host::SessionEndExitCode(end);
}

}  // namespace tk
