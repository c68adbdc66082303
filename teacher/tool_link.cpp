// bilan, eleves, verifie: each starts the teacher's one program file, atelier, from its own
// folder under its own name, which atelier reads to run this tool. A small file of its own
// rather than a link: a copied folder (a USB key's file system has no links) and the
// package's installed size both see it as what it is.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  char self[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", self, PATH_MAX);
  std::string path = n > 0 ? std::string(self, size_t(n)) : std::string(argc > 0 ? argv[0] : "");
  path = path.substr(0, path.rfind('/') + 1) + "atelier";
  char name[] = SUITE_TOOL;
  argv[0] = name;
  execv(path.c_str(), argv);
  std::fprintf(stderr, "%s : impossible de lancer %s : %s\n", name, path.c_str(),
               std::strerror(errno));
  return 127;
}
