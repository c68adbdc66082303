// A program on the platform's input services alone, for the window tests. It shows a
// known picture (left half blue, right half yellow, a red square at 100,100 - 119,119, the
// last row white), reports on standard output every change of the mouse state
// ("mouse X Y BUTTONS") and every key ("key CODE"), and obeys a few keys:
//   h / s   hide / show the pointer       p   print the frame pixel at the pointer + (1, 1)
//   c       paint the square green        r   palette register 1 to white
//   Alt-X   end with exit code 0
// "/EGA" on the command line asks for the 640x350 mode instead of 640x480.
#include <algorithm>
#include <cstdio>

#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/host/sdl/tests/test_frame.h"
#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"
#include "platform/platform.h"
#include "platform/video/adapter.h"

int main(int argc, char** argv) {
  int rc = platform::Init(argc, argv, "sdl_host_probe");
  if (rc >= 0) return rc;
  bool ega = false;
  for (int i = 1; i <= platform::ParamCount(); ++i) ega |= platform::ParamStr(i) == "/EGA";

  int driver = ega ? graph::kEga : graph::kVga, mode = ega ? graph::kEgaHi : graph::kVgaHi;
  if (graph::Init(driver, mode, "") != graph::kOk) {
    std::printf("no display\n");
    return 0;
  }
  host::Host& machine = host::current();
  auto& a = video::adapter();
  const int w = a.width(), h = a.height();
  probe::Fill(0, 0, w / 2 - 1, h - 1, 1);
  probe::Fill(w / 2, 0, w - 1, h - 1, 14);
  probe::Fill(100, 100, 119, 119, 4);
  probe::Fill(0, h - 1, w - 1, h - 1, 15);

  auto& mouse = input::mouse();
  auto& keyboard = input::keyboard();
  mouse.Reset();
  mouse.SetShape(probe::Arrow());
  mouse.Show();
  std::printf("ready %d %d\n", w, h);
  std::fflush(stdout);

  input::MouseStatus last{-1, -1, 0xFF};
  for (;;) {
    bool busy = false;
    input::MouseStatus m = mouse.Query();
    if (m.x != last.x || m.y != last.y || m.buttons != last.buttons) {
      std::printf("mouse %d %d %d\n", m.x, m.y, m.buttons);
      last = m;
      busy = true;
    }
    if (keyboard.KeyWaiting()) {
      uint16_t word = keyboard.ReadKey();
      int code = (word & 0xFF) ? (word & 0xFF) : 256 + (word >> 8);
      std::printf("key %d\n", code);
      busy = true;
      switch (code) {
        case 'h': mouse.Hide(); break;
        case 's': mouse.Show(); break;
        case 'p':
          std::printf("pixel %d\n", a.Pixel(std::min(m.x + 1, w - 1), std::min(m.y + 1, h - 1)));
          break;
        case 'c': probe::Fill(100, 100, 119, 119, 2); break;
        case 'r': a.SetPaletteRegister(1, 0x3F); break;
        case input::kAltX:
          std::printf("bye\n");
          graph::Close();
          return 0;
        default: break;
      }
    }
    std::fflush(stdout);
    if (!busy) machine.Wait();
  }
}
