// make_icons DIR PROGRAM... : writes DIR/SxS/apps/PREFIX-PROGRAM.png for each menu size S,
// in the hicolor theme's layout.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/hosts.h"
#include "tools/make_icons/icons.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons DIR PREFIX PROGRAM...\n");
    return 2;
  }
  const std::string dir = argv[1], prefix = argv[2];
  std::vector<uint32_t> palette;
  // Entries go in index order, packed as 0xRRGGBB, because the icon's pixels are indices into this
  // list.
  for (const auto& c : pictures::StandardColours()) palette.push_back(c.r << 16 | c.g << 8 | c.b);
  // Must follow the 16 standard colours to land at index 16, which is passed below as the
  // see-through one.
  palette.push_back(0xFFFFFF);  // make_icons::kClear
  for (int i = 3; i < argc; ++i) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      auto icon = make_icons::DrawIcon(argv[i], size);
      if (!icon) {
        // The first failure ends the run, and files already written stay.
        std::fprintf(stderr, "make_icons: no icon is drawn for %s\n", argv[i]);
        return 1;
      }
      std::string sub = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
      std::error_code ec;
      // With ec a failure does not throw; it shows when the file cannot be written.
      std::filesystem::create_directories(sub, ec);
      // Nothing is put between prefix and program, so the prefix must bring its own hyphen.
      std::string file = sub + "/" + prefix + argv[i] + ".png";
      if (!host::WriteIndexedPng(file, size, size, icon->pixels().data(), palette,
                                 make_icons::kClear)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
        return 1;
      }
    }
  }
  return 0;
}
