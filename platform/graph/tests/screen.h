// Shared by the graphics library's tests: a started library on a virtual host, and ways to
// look at the frame as colour indices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/host/virtual_host.h"
#include "platform/video/adapter.h"

namespace graph::testing_support {

using Point = std::pair<int, int>;  // x, y
using Points = std::set<Point>;

inline std::vector<uint8_t> Frame() {
  const auto& a = video::adapter();
  return {a.pixels(), a.pixels() + a.width() * a.height()};
}

// Screen pixels whose colour differs from `background` / equals `colour`.
inline Points PointsNot(uint8_t background) {
  Points out;
  const auto& a = video::adapter();
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Pixel(x, y) != background) out.insert({x, y});
  return out;
}

inline Points PointsOf(uint8_t colour) {
  Points out;
  const auto& a = video::adapter();
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Pixel(x, y) == colour) out.insert({x, y});
  return out;
}

inline std::string Show(const Points& points) {
  std::ostringstream s;
  for (auto [x, y] : points) s << "(" << x << "," << y << ") ";
  return s.str();
}

// Compares the whole frame with what each pixel should be; reports the first mismatches.
inline ::testing::AssertionResult FrameIs(const std::function<int(int, int)>& expected) {
  const auto& a = video::adapter();
  std::ostringstream wrong;
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Pixel(x, y) != expected(x, y) && count++ < 8)
        wrong << "(" << x << "," << y << ") is " << int(a.Pixel(x, y)) << " not "
              << expected(x, y) << "; ";
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " pixels wrong: " << wrong.str();
}

// A frame where neighbouring pixels differ, so that lost or shifted pixels show.
inline void FillWithNoise(uint32_t seed) {
  auto& a = video::adapter();
  uint32_t v = seed;
  for (int i = 0; i < a.width() * a.height(); ++i) {
    v = v * 1664525u + 1013904223u;
    a.pixels()[i] = uint8_t(v >> 28);
  }
}

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Install(&host_);
    int driver = kVga, mode = kVgaHi;
    ASSERT_EQ(Init(driver, mode, ""), kOk);
  }
  void TearDown() override {
    Close();
    host::Install(nullptr);
  }
  host::VirtualHost host_;
};

}  // namespace graph::testing_support
