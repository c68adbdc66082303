// The cost of showing a frame in the window, on one core: the SDL host on SDL's dummy
// driver (its window surface is plain memory, so what is timed is our own work: the frame
// with its pointer, the filter, the borders), at the picture sizes of common screens.
//   - a full frame (after a palette change every pixel is drawn again),
//   - the pointer moved by a few pixels, and one line of text redrawn (only what changed).
// Usage: bench_present [FRAMES]   (200 by default). Prints figures; judges nothing.
#include <sched.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/input/mouse.h"
#include "platform/video/adapter.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

// Times `change` then one present, `frames` times; milliseconds, median.
template <class Change>
double Time(host::sdl::SdlHost& host, int frames, Change change) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    change(i);
    // Past the frame period, so that this present is due; busy, so that the processor
    // does not slow down meanwhile.
    for (auto until = Clock::now() + std::chrono::milliseconds(17); Clock::now() < until;) {
    }
    auto t0 = Clock::now();
    host.Pump();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return Median(ms);
}

// A screen like the programs': a background with a pattern of signs, a dialog with text
// and buttons, the tool bars below. With `noise`, every pixel at random instead (the worst
// case for the filter: no two neighbours alike).
void Paint(bool noise) {
  auto& a = video::adapter();
  if (noise) {
    std::mt19937 random(1);
    for (int i = 0; i < a.width() * a.height(); ++i) a.pixels()[i] = uint8_t(random() % 16);
    a.Touch();
    return;
  }
  graph::SetFillStyle(graph::kSolidFill, 12);
  graph::Bar(0, 0, 639, 429);
  graph::SetColor(4);
  for (int y = 10; y < 420; y += 24)
    for (int x = 16 + (y / 24 % 2) * 32; x < 630; x += 64) graph::OutTextXY(x, y, "+");
  graph::SetFillStyle(graph::kSolidFill, 7);
  graph::Bar(199, 151, 439, 247);
  graph::SetColor(0);
  graph::Rectangle(199, 151, 439, 247);
  graph::OutTextXY(211, 187, "Entre ton code :");
  for (int x : {229, 333}) {
    graph::Rectangle(x, 215, x + 73, 232);
    graph::OutTextXY(x + 8, 220, "  OK  ");
  }
  graph::SetFillStyle(graph::kSolidFill, 13);
  graph::Bar(0, 430, 639, 453);
  graph::SetFillStyle(graph::kSolidFill, 7);
  graph::Bar(0, 454, 639, 479);
  for (int x = 5; x < 320; x += 78) {
    graph::Rectangle(x, 458, x + 73, 475);
    graph::OutTextXY(x + 4, 463, " Quitte ");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  setenv("SDL_VIDEODRIVER", "dummy", 1);

  host::sdl::SdlHost host{platform::Options{}};
  host::Install(&host);
  int driver = graph::kVga, mode = graph::kVgaHi;
  if (graph::Init(driver, mode, "") != graph::kOk) {
    std::fprintf(stderr, "bench_present: %s\n", SDL_GetError());
    return 1;
  }
  auto& mouse = input::mouse();
  mouse.Reset();
  mouse.Show();

  std::printf("Presenting a 640x480 frame, one core, %d frames each, medians (ms)\n\n", frames);
  std::printf("%-11s %-10s %14s %14s %14s %14s\n", "screen", "picture", "full, screen",
              "full, noise", "pointer moved", "a text line");
  struct Screen {
    int w, h;
  };
  for (Screen s : {Screen{1366, 768}, {1920, 1080}, {3840, 2160}}) {
    SDL_SetWindowSize(host.window(), s.w, s.h);
    host.Pump();
    const host::sdl::Area area = host::sdl::PictureArea(s.w, s.h);
    double full[2];
    for (int noise = 0; noise < 2; ++noise) {
      Paint(noise != 0);
      host.Pump();
      full[noise] = Time(host, frames, [](int i) {
        video::adapter().SetPaletteRegister(1, uint8_t(i % 2 ? 0x3F : 0x01));
      });
    }
    const double pointer = Time(host, frames, [&](int i) { mouse.MoveTo(300 + i % 7, 200 + i % 5); });
    const double line = Time(host, frames, [](int i) {
      auto& a = video::adapter();
      for (int y = 240; y < 248; ++y)
        for (int x = 100; x < 500; ++x)
          a.pixels()[size_t(y) * 640 + size_t(x)] = uint8_t((x / 8 + i) % 16);
      a.Touch();
    });
    char screen[16], picture[16];
    std::snprintf(screen, sizeof screen, "%dx%d", s.w, s.h);
    std::snprintf(picture, sizeof picture, "%dx%d", area.w, area.h);
    std::printf("%-11s %-10s %14.3f %14.3f %14.3f %14.3f\n", screen, picture, full[0], full[1],
                pointer, line);
  }
  std::printf("\ntarget: a full frame under 2 ms at 1920x1080\n");
  graph::Close();
  host::Install(nullptr);
  return 0;
}
