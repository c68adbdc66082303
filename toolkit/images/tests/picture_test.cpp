#include <gtest/gtest.h>

#include <vector>

#include "platform/graph/graph.h"
#include "platform/video/adapter.h"
#include "toolkit/images/picture.h"
#include "toolkit/images/tests/fixtures.h"
#include "tools/pictures/xgf_writer.h"

namespace tk {
namespace {

using namespace testing_support;
using graph::testing_support::FillWithNoise;
using pictures::IndexedImage;
using Pictures = ImageTest;

// The frame shows `image` with its top-left corner at (left, top) and `outside` elsewhere.
::testing::AssertionResult Shows(const IndexedImage& image, int left, int top,
                                 const std::function<int(int, int)>& outside) {
  // At works in image coordinates, so Contains must be asked first; outside gets the screen
  // coordinates unchanged.
  return FrameIs([&](int x, int y) {
    const int ix = x - left, iy = y - top;
    return image.Contains(ix, iy) ? int(image.At(ix, iy)) : outside(x, y);
  });
}

int Black(int, int) { return 0; }

TEST_F(Pictures, XgfRoundTripFromTheWriterToTheScreen) {
  const IndexedImage first = Pattern(16, 10), second = Pattern(13, 7, 5);
  const IndexedImage both[] = {first, second};
  const std::string path = File("two.xgf", pictures::EncodeXgf(both));
  for (int index : {1, 2}) {
    // Both images go to the same place: without clearing, the 16 x 10 first one would stick out
    // around the 13 x 7 second one.
    graph::ClearViewPort();
    Picture picture(path, index);
    const IndexedImage& expected = index == 1 ? first : second;
    EXPECT_EQ(picture.status, 0) << "image " << index;
    EXPECT_EQ(picture.width, expected.width()) << "image " << index;
    EXPECT_EQ(picture.height, expected.height()) << "image " << index;
    // Widths 16 and 13 both need E = 2 bytes a plane row: 4 x 10 x 2 + 6 = 86 for the first, 62
    // for the second. Reading image 2 therefore means starting at offset 86.
    EXPECT_EQ(picture.size, index == 1 ? 86u : 4u * 7 * 2 + 6) << "image " << index;
    picture.Draw(100, 37, graph::kCopy);
    EXPECT_TRUE(Shows(expected, 100, 37, Black)) << "image " << index;
  }
}

TEST_F(Pictures, FilesWithoutTheBlockLeaveThePictureEmpty) {
  // The blocks take 86 and 4 x 2 x 1 + 6 = 14 bytes, 100 together. With the last byte gone, block
  // 2 has only 13 of its 14.
  const Bytes twoBlocks = pictures::EncodeXgf(std::vector{Pattern(16, 10), Pattern(8, 2)});
  Bytes cut = twoBlocks;
  cut.pop_back();  // the second block misses its last byte
  // These size words ask for 4 x 65536 x 8192 + 6 = 2147483654 bytes, which fits an unsigned
  // 32-bit number but not a signed one. The refusal must come from comparing with the file's
  // length, as status 3002, not from a failed allocation, which would be 3000.
  Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};  // 65536 x 65536 in seven bytes
  struct Case { const char* what; Bytes file; int index; };
  const Case cases[] = {
      {"index 3 of two blocks", twoBlocks, 3},
      {"index 0", twoBlocks, 0},
      {"negative index", twoBlocks, -1},
      {"second block cut short", cut, 2},
      {"empty file", {}, 1},
      {"three bytes", {15, 0, 9}, 1},
      {"size words asking for more than the file", huge, 1},
  };
  for (const Case& c : cases) {
    Picture picture(File("cut.xgf", c.file), c.index);
    EXPECT_EQ(picture.status, kPictureNoBlock) << c.what;
    EXPECT_EQ(picture.image, nullptr) << c.what;
    EXPECT_EQ(picture.width, 0) << c.what;
    EXPECT_EQ(picture.height, 0) << c.what;
    EXPECT_EQ(picture.size, 0u) << c.what;
    picture.Draw(0, 0, kTransparentPut);  // draws nothing
  }
  EXPECT_TRUE(FrameIs(Black));
  // The first block of the cut file is still complete.
  Picture whole(File("cut.xgf", cut), 1);
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(whole.width, 16);
}

// A file that cannot be opened has its own status; one that opens but is empty gives 3002, as in
// the cases above.
TEST_F(Pictures, MissingFileIs3001) {
  Picture picture(Path("nothing.xgf"), 1);
  EXPECT_EQ(picture.status, kPictureNoFile);
  EXPECT_EQ(picture.image, nullptr);
  EXPECT_EQ(picture.width, 0);
}

TEST_F(Pictures, FileNamesMatchWhateverTheirCase) {
  const std::string path = File("Zibelot.xgf", pictures::EncodeXgfBlock(Pattern(9, 3)));
  Picture picture(Path("ZIBELOT.XGF"), 1);
  EXPECT_EQ(picture.status, 0);
  EXPECT_EQ(picture.width, 9);
}

TEST_F(Pictures, LongPathsAreUsedWhole) {
  // A program directory deep in a home folder gives paths well beyond 79 characters.
  const std::string deep = std::string(60, 'd') + "/" + std::string(40, 'e');
  std::filesystem::create_directories(dir_ / deep);
  const std::string path = File(deep + "/pourtemp.xgf", pictures::EncodeXgfBlock(Pattern(12, 4)));
  // The part below the scratch directory alone is 60 + 1 + 40 + 1 + 12 = 114 characters, so this
  // holds wherever the temporary directory lies.
  ASSERT_GT(path.size(), 110u);
  Picture picture(path, 1);
  EXPECT_EQ(picture.status, 0) << path;
  EXPECT_EQ(picture.width, 12);
}

TEST_F(Pictures, GrabAndDrawBackElsewhere) {
  FillWithNoise(7);
  const std::vector<uint8_t> before = graph::testing_support::Frame();
  Picture picture(30, 40, 21, 5);
  ASSERT_NE(picture.image, nullptr);
  // ImageSize takes inclusive corners, hence 20 and 4 for 21 x 5 pixels.
  EXPECT_EQ(picture.size, graph::ImageSize(0, 0, 20, 4));
  graph::SetViewPort(200, 100, 639, 479, true);
  picture.Draw(3, 4, graph::kCopy);  // viewport-relative: screen (203, 104)
  graph::SetViewPort(0, 0, 639, 479, true);
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    // Maps a drawn pixel back to where it was grabbed: x - 203 + 30 and y - 104 + 40. Screen (203,
    // 104) thus shows the old pixel (30, 40).
    if (x >= 203 && x < 224 && y >= 104 && y < 109) return int(before[(y - 64) * 640 + x - 173]);
    return int(before[y * 640 + x]);
  }));
}

TEST_F(Pictures, RegrabReusesTheBlockOfTheSameSizeAndAlwaysDropsTheMask) {
  Picture picture(0, 0, 16, 10);
  picture.Draw(0, 0, kTransparentPut);
  ASSERT_NE(picture.mask, nullptr);
  const uint8_t* block = picture.image;
  // Lies at (3, 2) inside the rectangle grabbed next, so finding it there after the copy proves
  // that the reused block was filled again.
  graph::PutPixel(53, 52, 9);
  picture.Grab(50, 50, 16, 10);  // same size, elsewhere: the same block, fresh contents
  EXPECT_EQ(picture.image, block);
  EXPECT_EQ(picture.mask, nullptr);
  picture.Draw(0, 0, graph::kCopy);
  EXPECT_EQ(graph::GetPixel(3, 2), 9);

  picture.Draw(0, 0, kTransparentPut);
  ASSERT_NE(picture.mask, nullptr);
  picture.Grab(0, 0, 40, 3);  // another size: a new block
  EXPECT_EQ(picture.mask, nullptr);
  EXPECT_EQ(picture.width, 40);
  EXPECT_EQ(picture.height, 3);
  EXPECT_EQ(picture.size, graph::ImageSize(0, 0, 39, 2));
  ASSERT_NE(picture.image, nullptr);
  // Low bytes of the words W - 1 and H - 1: a replaced block must carry the new size in its own
  // header too.
  EXPECT_EQ(picture.image[0], 39);
  EXPECT_EQ(picture.image[2], 2);

  picture.Grab(0, 0, 0, 5);
  EXPECT_EQ(picture.image, nullptr);
  EXPECT_EQ(picture.size, 0u);
  EXPECT_EQ(picture.width, 0);
}

TEST_F(Pictures, PutModesAreTheLibrarys) {
  IndexedImage image(8, 1, 3);
  const std::string path = File("three.xgf", pictures::EncodeXgfBlock(image));
  struct Case { int mode; int result; };
  // Background 5 is 0101 and the image 3 is 0011, so the modes give different colours: xor 6, or
  // 7, and 1. Mode 4 puts the inverted image, 12, whatever lies below.
  const Case cases[] = {{0, 3}, {1, 5 ^ 3}, {2, 5 | 3}, {3, 5 & 3}, {4, 15 - 3}, {-2, 3}};
  Picture picture(path, 1);
  for (const Case& c : cases) {
    // Refilled for each case, because xor, or and and depend on what is already on the screen.
    graph::SetFillStyle(graph::kSolidFill, 5);
    graph::Bar(0, 0, 639, 479);
    picture.Draw(10, 10, c.mode);
    EXPECT_TRUE(FrameIs([&](int x, int y) { return y == 10 && x >= 10 && x < 18 ? c.result : 5; }))
        << "mode " << c.mode;
  }
}

TEST_F(Pictures, TransparentDrawingKeepsTheBackgroundUnderWhite) {
  IndexedImage image = Pattern(21, 9);  // every colour, white included
  image.FillRect(5, 2, 9, 6, 15);
  const std::string path = File("logo.xgf", pictures::EncodeXgfBlock(image));
  auto redUnderWhite = [&](int left, int top) {
    return FrameIs([&](int x, int y) {
      const int ix = x - left, iy = y - top;
      // Width 21 occupies three bytes a plane row, 24 pixels. The three beyond the width must keep
      // the background just like the white ones.
      if (!image.Contains(ix, iy) || image.At(ix, iy) == 15) return 4;
      return int(image.At(ix, iy));
    });
  };
  Picture picture(path, 1);
  for (int round = 0; round < 2; ++round) {  // the mask is made once, then reused
    graph::SetFillStyle(graph::kSolidFill, 4);
    graph::Bar(0, 0, 639, 479);
    // The second round uses mode 6, which must also be transparent, and a left edge one pixel
    // further, so the same mask has to serve at another bit position within the byte.
    picture.Draw(60 + round, 20, kTransparentPut + round);
    EXPECT_TRUE(redUnderWhite(60 + round, 20)) << "round " << round;
    ASSERT_NE(picture.mask, nullptr);
  }
  // The mask: colour 15 where the image is not white, 0 where it is, same framing.
  graph::ClearViewPort();
  // The mask has the image's block layout, so the library can draw it like any image.
  graph::PutImage(0, 0, picture.mask, graph::kCopy);
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    if (!image.Contains(x, y)) return 0;
    return image.At(x, y) == 15 ? 0 : 15;
  }));
  EXPECT_EQ(picture.mask[0], picture.image[0]);
  EXPECT_EQ(picture.mask[2], picture.image[2]);
}

TEST_F(Pictures, TransparentDrawingWithoutMemoryForTheMaskGivesTheSamePicture) {
  IndexedImage image = Pattern(19, 6, 3);
  const std::string path = File("logo.xgf", pictures::EncodeXgfBlock(image));
  Picture picture(path, 1);
  graph::SetFillStyle(graph::kSolidFill, 4);
  graph::Bar(0, 0, 639, 479);
  // Set after the image is loaded, so that the mask is the only block refused. The expected frame
  // is the one a mask would give.
  SetMemoryBudget(BytesInUse());
  picture.Draw(600, 470, kTransparentPut);  // also clipped at the screen's edges
  SetMemoryBudget(std::nullopt);
  EXPECT_EQ(picture.mask, nullptr);
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    const int ix = x - 600, iy = y - 470;
    if (!image.Contains(ix, iy) || image.At(ix, iy) == 15) return 4;
    return int(image.At(ix, iy));
  }));
}

TEST_F(Pictures, OutOfMemory) {
  const std::string path = File("one.xgf", pictures::EncodeXgfBlock(Pattern(16, 10)));
  SetMemoryBudget(BytesInUse());
  EXPECT_EQ(Picture::InitGrab(0, 0, 10, 10), nullptr);
  EXPECT_EQ(Picture::InitFile(path, 1), nullptr);
  SetMemoryBudget(BytesInUse() + sizeof(Picture) + 50);  // the object, not its image
  Owned<Picture> grabbed = Picture::InitGrab(0, 0, 16, 10);
  ASSERT_NE(grabbed, nullptr);
  EXPECT_EQ(grabbed->status, kPictureNoMemory);
  EXPECT_EQ(grabbed->image, nullptr);
  grabbed->Draw(0, 0, graph::kCopy);
  grabbed.reset();
  Owned<Picture> loaded = Picture::InitFile(path, 1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->status, kPictureNoMemory);
  EXPECT_EQ(loaded->image, nullptr);
  loaded.reset();
  SetMemoryBudget(std::nullopt);
  Owned<Picture> fine = Picture::InitFile(path, 1);
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->status, 0);
  fine.reset();  // the fixture checks that every block went back
}

TEST_F(Pictures, RandomDamageGivesABlockThatFitsOrNone) {
  const Bytes source = pictures::EncodeXgf(std::vector{Pattern(16, 10), Pattern(9, 4, 2), Pattern(30, 3)});
  uint32_t seed = 7;
  // A fixed seed makes each round repeatable from its number. The low eight bits are dropped
  // because they repeat with short periods in this kind of generator.
  auto next = [&seed](uint32_t n) { seed = seed * 1664525u + 1013904223u; return (seed >> 8) % n; };
  for (int round = 0; round < 200; ++round) {
    Bytes file = source;
    for (int k = 0; k < 3; ++k) file[next(uint32_t(file.size()))] = uint8_t(next(256));
    if (next(2)) file.resize(next(uint32_t(file.size())));
    // Index 4 exceeds the three blocks of the source, but changed size words can move block
    // boundaries. Either outcome is therefore accepted, and only the consistency of the result is
    // checked.
    Picture picture(File("damaged.xgf", file), 1 + int(next(4)));
    if (picture.status == 0) {
      ASSERT_NE(picture.image, nullptr) << "round " << round;
      const uint32_t e = uint32_t(picture.width - 1) / 8 + 1;
      EXPECT_EQ(picture.size, 4 * e * uint32_t(picture.height) + 6) << "round " << round;
      // A block larger than its file could not have been read completely.
      EXPECT_LE(picture.size, file.size()) << "round " << round;
      // Runs the mask and drawing code on whatever size the damaged words gave.
      picture.Draw(0, 0, kTransparentPut);
    } else {
      EXPECT_EQ(picture.status, kPictureNoBlock) << "round " << round;
      EXPECT_EQ(picture.image, nullptr) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace tk
