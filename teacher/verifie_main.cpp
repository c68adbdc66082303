// verifie: the checker and preview of exercise files and series.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/class_folder.h"
#include "platform/platform.h"
#include "teacher/verifie.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The programs are beside verifie.
  std::string self = platform::ExecutablePath();
  std::string programs = self.substr(0, self.rfind('/') + 1);
  // The folder the programs take with --classe; a setting they refuse is theirs to tell.
  const char* home = std::getenv("HOME");
  platform::ClassFolder classFolder = platform::ChooseClassFolder(
      std::getenv("EXERCICES_CLASSE"), platform::kClassSettings, home ? home : "");
  std::string out, err;
  int status = teacher::RunVerifie(args, programs, out, err, classFolder);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return status;
}
