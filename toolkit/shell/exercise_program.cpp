#include "toolkit/shell/exercise_program.h"

#include <cstdio>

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
  if (!app.StatusOk()) std::printf("%s\n", app.ErrorText().utf8().c_str());
  app.End();
  return 0;
}

}  // namespace tk
