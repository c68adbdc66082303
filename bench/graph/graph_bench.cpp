// Prints how long the graphics library's heavy operations take on a 640x480 screen.
//   graph_bench [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/host/virtual_host.h"
#include "platform/text/cp437.h"

namespace {

// Times drawing operations one after another on a virtual host, printing the mean microseconds of
// each. Measure calls the operation once untimed, then rounds times under the clock, so 200 rounds
// mean 201 calls. The operations share one screen, the image buffer and the drawing settings, so
// their order in main matters: some use what an earlier one left behind.
void Measure(const char* name, int rounds, const std::function<void()>& operation) {
  operation();  // warm up
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) operation();
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  std::printf("%-34s %9.1f us\n", name, spent.count() / rounds);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  if (rounds < 1) rounds = 1;
  host::VirtualHost machine;
  host::Install(&machine);
  int driver = graph::kVga, mode = graph::kVgaHi;
  if (graph::Init(driver, mode, "") != graph::kOk) return 1;
  const int w = graph::MaxX(), h = graph::MaxY();
  std::vector<uint8_t> image(graph::ImageSize(0, 0, w, h));
  // Corners are inclusive: 0 to 199 by 0 to 99 is 200 x 100 pixels, the same size as the 10,10 to
  // 209,109 block copied below.
  std::vector<uint8_t> box(graph::ImageSize(0, 0, 199, 99));
  int colour = 0;

  Measure("Bar, full screen", rounds, [&] {
    graph::SetFillStyle(graph::kSolidFill, ++colour & 15);
    graph::Bar(0, 0, w, h);
  });
  // Also fills image, which the PutImage measurements below draw from, so it has to come before
  // them.
  Measure("GetImage, full screen", rounds, [&] { graph::GetImage(0, 0, w, h, image.data()); });
  for (int op : {graph::kCopy, graph::kXor, graph::kAnd}) {
    // Indexed by the operation's own value; the empty entry at 2 keeps the AND name at index 3.
    static const char* names[] = {"PutImage copy, full screen", "PutImage xor, full screen", "",
                                  "PutImage and, full screen"};
    Measure(names[op], rounds, [&] { graph::PutImage(0, 0, image.data(), op); });
  }
  Measure("PutImage copy, 200x100 at x 3", rounds, [&] {
    graph::GetImage(10, 10, 209, 109, box.data());
    graph::PutImage(3, 200, box.data(), graph::kCopy);
  });
  Measure("ClearViewPort, full screen", rounds, [] { graph::ClearViewPort(); });
  Measure("100 thick XOR lines", rounds, [&] {
    // Write mode and line style stay set after this measurement, and the XOR rectangle below
    // relies on them.
    graph::SetWriteMode(graph::kXorPut);
    graph::SetLineStyle(graph::kSolidLine, 0, graph::kThickWidth);
    for (int i = 0; i < 100; ++i) graph::Line(i * 6, 0, w - i * 6, h);
  });
  Measure("XOR rectangle, full screen", rounds, [&] { graph::Rectangle(0, 0, w, h); });
  // _cp makes é a single byte, so the line is 80 characters; at 8 pixels each it spans 640, and 60
  // rows span 480.
  static constexpr std::string_view kLine =
      "Exercice de fractions : quel est le numérateur ? 0123456789 ABCDEFGHIJKLMNOPQRST"_cp;
  Measure("80 x 60 characters of text", rounds, [] {
    for (int row = 0; row < 60; ++row)
      graph::OutTextXY(0, row * 8, kLine);
  });
  Measure("50 filled discs, radius 40", rounds, [] {
    for (int i = 0; i < 50; ++i) graph::PieSlice(50 + i * 10, 240, 0, 360, 40);
  });
  graph::Close();
  // Detaches the host while machine, a local of main, still exists.
  host::Install(nullptr);
  return 0;
}
