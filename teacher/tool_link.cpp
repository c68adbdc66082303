// bilan, eleves, verifie: each starts the teacher's one program file, atelier, from its own
// folder under its own name, which atelier reads to run this tool. A small file of its own
// rather than a link: a copied folder (a USB key's file system has no links) and the
// package's installed size both see it as what it is.
#include <cstdio>
#include <string>

#include "platform/dos/exec.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  std::string self = platform::ExecutablePath();
  std::string atelier = self.substr(0, self.rfind('/') + 1) + "atelier";
  char name[] = SUITE_TOOL;
  std::string why = dos::ExecInPlace(atelier, name, argv);
  std::fprintf(stderr, "%s : impossible de lancer %s : %s\n", name, atelier.c_str(), why.c_str());
  return 127;
}
