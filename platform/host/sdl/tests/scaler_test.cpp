// The filter that shows the frame at any window size.
#include "platform/host/sdl/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace host::sdl {
namespace {

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

TEST(PictureArea, Largest4By3RectangleCentred) {
  struct Case {
    int w, h;
    Area area;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},      {920, 690, {0, 0, 920, 690}},
      {1366, 768, {171, 0, 1024, 768}},  {1920, 1080, {240, 0, 1440, 1080}},
      {777, 555, {18, 0, 740, 555}},     {801, 1001, {0, 200, 801, 600}},
      {1279, 960, {0, 0, 1279, 959}},    {300, 200, {17, 0, 266, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureArea(c.w, c.h), c.area) << Size(c.w, c.h);
}

// Each frame pixel, at any factor of at least 1: the picture pixels that map back to it
// form one run, every picture pixel maps to one, and the run begins where FrameToPicture
// says.
TEST(PictureToFrame, EveryFramePixelHasItsRunOfPicturePixels) {
  for (auto [frame, picture] : {std::pair{640, 640}, {640, 920}, {640, 1440}, {480, 690},
                                {350, 690}, {350, 1080}, {640, 2880}, {200, 1080}}) {
    SCOPED_TRACE(Size(frame, picture));
    int expected = 0;
    for (int p = 0; p < picture; ++p) {
      const int f = PictureToFrame(p, picture, frame);
      if (f != expected) {
        ASSERT_EQ(f, expected + 1) << "picture pixel " << p;
        expected = f;
      }
      if (p == 0 || PictureToFrame(p - 1, picture, frame) != f) {
        ASSERT_EQ(FrameToPicture(f, frame, picture), p) << "frame pixel " << f;
      }
    }
    EXPECT_EQ(expected, frame - 1);
    EXPECT_EQ(PictureToFrame(-5, picture, frame), 0);
    EXPECT_EQ(PictureToFrame(picture + 5, picture, frame), frame - 1);
  }
}

uint32_t Channel(uint32_t pixel, int k) { return (pixel >> (8 * k)) & 0xFF; }

TEST(Scaler, WholeFactorsRepeatEachPixelWithoutMixing) {
  std::mt19937 random(7);
  const int w = 40, h = 30;
  std::vector<uint32_t> image(size_t(w) * h);
  for (uint32_t& p : image) p = random() & 0xFFFFFF;
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE("factor " + std::to_string(k));
    std::vector<uint32_t> out = ScaleImage(image, w, h, k * w, k * h);
    int wrong = 0;
    for (int y = 0; y < k * h; ++y)
      for (int x = 0; x < k * w; ++x)
        wrong += out[size_t(y) * size_t(k * w) + x] != image[size_t(y / k) * w + x / k];
    EXPECT_EQ(wrong, 0);
  }
}

// A one-pixel white line on black, wherever it lies: mostly white where it is (in full from
// a factor of 2, where a picture pixel always lies wholly inside it), spread over no more
// pixels than it covers, and carrying the same light in total (even widths).
TEST(Scaler, OnePixelLinesStayCrispAndEvenAtAnyFactor) {
  const int w = 64, h = 48;
  for (int outW : {72, 92, 101, 144, 230, 64 * 3 - 1}) {
    const int outH = outW * 3 / 4;
    SCOPED_TRACE("picture " + Size(outW, outH));
    const double factor = double(outW) / w;
    for (int line = 0; line < w; ++line) {
      std::vector<uint32_t> image(size_t(w) * h, 0);
      for (int y = 0; y < h; ++y) image[size_t(y) * w + line] = 0xFFFFFF;
      std::vector<uint32_t> out = ScaleImage(image, w, h, outW, outH);
      const uint32_t* row = out.data() + size_t(outH / 2) * outW;
      int full = 0, lit = 0, light = 0;
      uint32_t peak = 0;
      for (int x = 0; x < outW; ++x) {
        full += row[x] == 0xFFFFFF;
        lit += row[x] != 0;
        peak = std::max(peak, Channel(row[x], 1));
        light += int(Channel(row[x], 1));
        ASSERT_EQ(Channel(row[x], 0), Channel(row[x], 1)) << "a grey, never a colour";
      }
      if (factor >= 2) {
        EXPECT_GE(full, 1) << "line " << line;
      }
      EXPECT_GE(peak, 0x80u) << "line " << line;
      EXPECT_LE(lit, int(factor) + 2) << "line " << line;
      EXPECT_NEAR(light, factor * 255, 3) << "line " << line;
    }
  }
}

TEST(Scaler, ReducingAveragesTheCoveredPixels) {
  // A black and white checkerboard halved is mid-grey everywhere.
  const int w = 32, h = 24;
  std::vector<uint32_t> image(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image[size_t(y) * w + x] = (x + y) % 2 ? 0xFFFFFF : 0;
  for (uint32_t p : ScaleImage(image, w, h, w / 2, h / 2)) ASSERT_EQ(p, 0x808080u);
  // Any size: every colour stays between the darkest and the lightest.
  for (uint32_t p : ScaleImage(image, w, h, 13, 9)) {
    ASSERT_GE(Channel(p, 0), 0x60u);
    ASSERT_LE(Channel(p, 0), 0xA0u);
  }
}

// Redrawing only what a change affects gives the same picture as drawing it all again.
TEST(Scaler, RedrawingTheAffectedRectangleEqualsAFullDraw) {
  std::mt19937 random(3);
  const int w = 64, h = 48;
  std::vector<uint32_t> image(size_t(w) * h);
  for (uint32_t& p : image) p = random() % 3 * 0x404040;
  for (auto [outW, outH] : {std::pair{92, 69}, {150, 112}, {40, 30}, {128, 96}}) {
    SCOPED_TRACE("picture " + Size(outW, outH));
    Scaler s;
    s.Configure(w, h, outW, outH);
    std::vector<uint32_t> shown(size_t(outW) * outH);
    std::vector<uint32_t> frame = image;
    auto rows = [&](int y) { return frame.data() + size_t(y) * w; };
    s.Draw(rows, shown.data(), size_t(outW), {0, 0, outW, outH});
    for (int change = 0; change < 20; ++change) {
      const int x0 = int(random() % w), y0 = int(random() % h);
      const int x1 = std::min(w, x0 + 1 + int(random() % 9)), y1 = std::min(h, y0 + 1 + int(random() % 9));
      for (int twice = 0; twice < 2; ++twice) {  // the same place again: nothing kept
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) frame[size_t(y) * w + x] = random() & 0xFFFFFF;
        s.Draw(rows, shown.data(), size_t(outW), s.Affected(x0, y0, x1, y1));
      }
    }
    EXPECT_EQ(shown, ScaleImage(frame, w, h, outW, outH));
  }
}

}  // namespace
}  // namespace host::sdl
