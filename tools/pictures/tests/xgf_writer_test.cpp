/*
 * Checks the XGF encoder byte by byte, in memory: block length and size words, the plane rows of a
 * small hand-worked picture, and the joining of two blocks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tools/pictures/xgf_writer.h"

namespace pictures {
namespace {

using Bytes = std::vector<uint8_t>;

unsigned Word(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

TEST(Xgf, BlockLengthAndFraming) {
  struct Case { int w, h; std::size_t e; };
  // `e` is the bytes in one plane row: 8 pixels fit in 1, 9 need 2.
  const Case cases[] = {{16, 10, 2}, {1, 1, 1}, {8, 3, 1}, {9, 2, 2}, {640, 480, 80}};
  for (const Case& c : cases) {
    const Bytes block = EncodeXgfBlock(IndexedImage(c.w, c.h, 15));
    EXPECT_EQ(block.size(), 4 * c.h * c.e + 6) << c.w << "x" << c.h;
    EXPECT_EQ(Word(block, 0), unsigned(c.w - 1)) << c.w << "x" << c.h;
    EXPECT_EQ(Word(block, 2), unsigned(c.h - 1)) << c.w << "x" << c.h;
    EXPECT_EQ(block[block.size() - 2], 0);
    EXPECT_EQ(block[block.size() - 1], 0);
    // All white: every pixel bit is set, the bits past the width are not.
    const int lastBits = (c.w - 1) % 8 + 1;
    // Width 9 has one pixel in its last byte: FF00h >> 1 is 7F80h, whose low byte is 80h. Width 16
    // has eight and gives FFh.
    EXPECT_EQ(block[4 + c.e - 1], uint8_t(0xFF00 >> lastBits)) << c.w << "x" << c.h;
  }
}

TEST(Xgf, RowsHoldFourPlaneRowsInPlaneOrder) {
  IndexedImage image(10, 2);
  image.Set(0, 0, 1);   // plane 0
  image.Set(1, 0, 2);   // plane 1
  image.Set(9, 0, 4);   // plane 2, second byte
  image.Set(2, 1, 8);   // plane 3 of row 1
  image.Set(3, 1, 15);
  const Bytes block = EncodeXgfBlock(image);
  const Bytes rows(block.begin() + 4, block.end() - 2);
  // Pixel 3 of row 1 has colour 15 and sets 10h in the four planes; pixel 2 adds 20h to plane 3,
  // making 30h.
  const Bytes expected = {
      0x80, 0x00, 0x40, 0x00, 0x00, 0x40, 0x00, 0x00,  // row 0: planes 0, 1, 2, 3
      0x10, 0x00, 0x10, 0x00, 0x10, 0x00, 0x30, 0x00,  // row 1
  };
  EXPECT_EQ(rows, expected);
}

TEST(Xgf, FileIsTheBlocksBackToBack) {
  const IndexedImage images[] = {IndexedImage(16, 10, 3), IndexedImage(5, 4, 12)};
  const Bytes file = EncodeXgf(images);
  // The first block is 4 x 10 x 2 + 6 = 86 bytes long, so the second starts at offset 86.
  ASSERT_EQ(file.size(), 86u + 4 * 4 * 1 + 6);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 86), EncodeXgfBlock(images[0]));
  EXPECT_EQ(Bytes(file.begin() + 86, file.end()), EncodeXgfBlock(images[1]));
  EXPECT_EQ(Word(file, 86), 4u);
}

}  // namespace
}  // namespace pictures
