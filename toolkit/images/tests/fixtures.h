// Shared by the image tests: graphics started on a virtual host, a scratch directory for
// the files the picture writers make, and a record of the memory in use.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/graph/tests/screen.h"
#include "tests/support/temp_dir.h"
#include "tools/pictures/indexed_image.h"
#include "tools/pictures/pcx_writer.h"
#include "toolkit/system/memory.h"

namespace tk::testing_support {

using graph::testing_support::FrameIs;
using Bytes = std::vector<uint8_t>;

class ImageTest : public graph::testing_support::GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    inUse_ = BytesInUse();
  }
  void TearDown() override {
    SetMemoryBudget(std::nullopt);
    EXPECT_EQ(BytesInUse(), inUse_) << "blocks left behind";
    GraphTest::TearDown();
  }

  // A file in the scratch directory with these bytes; its path.
  std::string File(const std::string& name, std::span<const uint8_t> bytes) {
    const std::string path = Path(name);
    EXPECT_TRUE(pictures::SaveBytes(path, bytes)) << path;
    return path;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Of its own: other runs of these tests may go on beside.
  test_support::TempDir scratch_;
  std::filesystem::path dir_ = scratch_.path();
  std::size_t inUse_ = 0;
};

// A 16-colour picture whose neighbouring pixels differ: (x * 7 + y * 3 + seed) mod 16.
inline pictures::IndexedImage Pattern(int w, int h, int seed = 0, int colours = 16) {
  pictures::IndexedImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Set(x, y, uint8_t((x * 7 + y * 3 + seed) % colours));
  return image;
}

}  // namespace tk::testing_support
