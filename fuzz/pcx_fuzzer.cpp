// PCX pictures: drawn in the mode the file asks for, then again from an extended-memory
// copy in the screen's mode (EGA, as with /EGA), at a place where the screen cuts them.
#include "fuzz/fuzz_input.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/host/virtual_host.h"
#include "platform/video/adapter.h"
#include "toolkit/images/pcx_picture.h"
#include "toolkit/shell/exercise_program.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static host::VirtualHost host;
  host::Install(&host);
  int driver = graph::kVga, mode = graph::kVgaHi;
  fuzz::Check(graph::Init(driver, mode, "") == graph::kOk, "graphics start");
  tk::StartGlobalServices();  // the extended-memory driver
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile("image.pcx", data, size);
  fuzz::ReadWithAndWithoutMemory(data, size, 24 * 1024, [&](bool) {
    // Each input starts from the same screen and colours.
    tk::pictureColours().Reset();
    video::adapter().SetMode(video::kVga);
    tk::ShowPcx(path, -1, -1, 0, 0, 0, true, false);
    video::adapter().SetMode(video::kEga);
    tk::ShowPcx(path, 600, 340, 0, 0, -1, false, true);
  });
  return 0;
}
