// fraction: the fractions exercise.
#include <cstdio>

#include "platform/platform.h"
#include "toolkit/system/flavour.h"
#include "toolkit/views/application.h"

namespace {

// "/EGA" and "/VGA" choose the screen; the last one wins.
int DriverChoice() {
  int choice = 0;
  for (int i = 1; i <= platform::ParamCount(); ++i) {
    if (platform::ParamStr(i) == "/EGA") choice = 3;
    if (platform::ParamStr(i) == "/VGA") choice = 9;
  }
  return choice;
}

}  // namespace

int main(int argc, char** argv) {
  int rc = platform::Init(argc, argv, "fraction");
  if (rc >= 0) return rc;
  tk::SetFlavour(tk::Flavour::Fraction);
  static tk::Application app(DriverChoice());
  tk::RunModal(&app);
  if (!app.StatusOk()) std::printf("%s\n", app.ErrorText().utf8().c_str());
  app.Destroy(false);
  return 0;
}
