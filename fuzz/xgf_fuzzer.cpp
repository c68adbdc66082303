// XGF pictures: the first blocks of the file, each drawn opaque, in XOR and transparent,
// also where the screen cuts them.
#include "fuzz/fuzz_input.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/host/virtual_host.h"
#include "toolkit/images/picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static host::VirtualHost host;
  host::Install(&host);
  int driver = graph::kVga, mode = graph::kVgaHi;
  fuzz::Check(graph::Init(driver, mode, "") == graph::kOk, "graphics start");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile("image.xgf", data, size);
  fuzz::ReadWithAndWithoutMemory(data, size, size + 64, [&](bool) {
    graph::SetViewPort(0, 0, graph::MaxX(), graph::MaxY(), true);
    graph::ClearViewPort();
    for (int index = 1; index <= 3; ++index) {
      tk::Owned<tk::Picture> picture = tk::Picture::InitFile(path, index);
      if (!picture) continue;  // no memory for it
      const bool empty = picture->width == 0;
      fuzz::Check(empty == (picture->image == nullptr), "a size without an image");
      picture->Draw(10, 10, 0);
      picture->Draw(-3, 5, 1);
      picture->Draw(630, 470, tk::kTransparentPut);
      picture->Draw(0, 0, tk::kTransparentPut);
    }
  });
  return 0;
}
