// verifie: the checker and preview of exercise files and series.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "teacher/verifie.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The programs are beside verifie.
  std::string self = platform::ExecutablePath();
  std::string programs = self.substr(0, self.rfind('/') + 1);
  std::string out, err;
  int status = teacher::RunVerifie(args, programs, out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return status;
}
