// make_pictures DIR FILE...: draws each named picture and writes it into DIR under that
// name. Fails on a name it draws nothing for, so that a data file naming a picture that
// does not exist stops the build.
#include <cstdio>
#include <optional>
#include <string>

#include "tools/make_pictures/catalogue.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_pictures DIR FILE...\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  for (int i = 2; i < argc; ++i) {
    std::optional<make_pictures::BundledPicture> picture =
        make_pictures::DrawBundledPicture(argv[i]);
    if (!picture) {
      std::fprintf(stderr, "make_pictures: no picture is drawn for %s\n", argv[i]);
      return 1;
    }
    if (!make_pictures::WriteBundledPicture(*picture, dir + argv[i])) {
      std::fprintf(stderr, "make_pictures: cannot write %s%s\n", dir.c_str(), argv[i]);
      return 1;
    }
  }
  return 0;
}
