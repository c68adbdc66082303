#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/pictures/pcx_writer.h"

namespace pictures {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first: 34h 12h reads as 1234h. The index is not checked, so `at` + 1 must lie inside
// the vector.
unsigned Word(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

std::string Show(const Bytes& b) {
  std::string s;
  // Room for two hex digits, the space and the closing zero.
  char hex[4];
  for (uint8_t v : b) {
    std::snprintf(hex, sizeof hex, "%02X ", v);
    s += hex;
  }
  return s;
}

// Decodes the run-length data from offset 128 the way any PCX reader does, line by line,
// and checks that no run reaches into the next line.
Bytes DecodeLines(const Bytes& file, std::size_t lineBytes, int lines, std::size_t* end) {
  Bytes out;
  std::size_t at = 128;
  for (int y = 0; y < lines; ++y) {
    std::size_t produced = 0;
    while (produced < lineBytes) {
      // EXPECT rather than ASSERT, because ASSERT needs a function that returns void; the plain
      // return below ends the decoding instead.
      EXPECT_LT(at, file.size()) << "line " << y;
      if (at >= file.size()) return out;
      uint8_t v = file[at++];
      std::size_t count = 1;
      // C3h 02h yields three bytes of 2, and C1h C0h yields the single byte C0h.
      if (v >= 0xC0) {
        count = v - 0xC0;
        v = file[at++];
      }
      out.insert(out.end(), count, v);
      produced += count;
    }
    // A run that spilled into the next line would push `produced` past lineBytes, since the count
    // starts afresh on each line.
    EXPECT_EQ(produced, lineBytes) << "a run crosses the end of line " << y;
  }
  if (end) *end = at;
  return out;
}

// Pixels where colour = (x * 7 + y * 3) mod 16 differ from their neighbours.
IndexedImage Pattern(int w, int h, int colours = 16) {
  // Steps of 7 across and 3 down keep neighbours different, so the data is not just one long run.
  // With more than 256 colours the cast to a byte would cut the index.
  IndexedImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Set(x, y, uint8_t((x * 7 + y * 3) % colours));
  return image;
}

TEST(PcxRunLength, EncodesRunsAndHighBytesWithACount) {
  struct Case { Bytes line, code; };
  // Shows where the code changes form: 3Fh goes out bare while C0h needs a count, 63 equal bytes
  // fit one count, 70 split into 63 + 7, and the byte left over from 64 times EEh still needs its
  // C1h.
  const Case cases[] = {
      {{0x05}, {0x05}},
      {{0xC0}, {0xC1, 0xC0}},
      {{0xFF, 0x3F}, {0xC1, 0xFF, 0x3F}},
      {{7, 7}, {0xC2, 7}},
      {{1, 2, 2, 2, 3}, {1, 0xC3, 2, 3}},
      {Bytes(63, 9), {0xFF, 9}},
      {Bytes(70, 9), {0xFF, 9, 0xC7, 9}},
      {Bytes(64, 0xEE), {0xFF, 0xEE, 0xC1, 0xEE}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    Bytes out;
    AppendRunLength(c.line, out);
    EXPECT_EQ(out, c.code) << "line " << Show(c.line);
  }
}

TEST(PcxHeaderBytes, FieldsSitAtTheirOffsets) {
  IndexedImage image(13, 5);
  image.palette[2] = {1, 2, 3};
  // The far corner follows from the placement: 40 + 13 - 1 = 52 and 17 + 5 - 1 = 21.
  const Bytes file = EncodePcx16(image, {40, 17});
  ASSERT_GE(file.size(), 128u);
  EXPECT_EQ(file[0], 10);
  EXPECT_EQ(file[1], 5);
  EXPECT_EQ(file[2], 1);
  EXPECT_EQ(file[3], 1);
  EXPECT_EQ(Word(file, 4), 40u);
  EXPECT_EQ(Word(file, 6), 17u);
  EXPECT_EQ(Word(file, 8), 52u);
  EXPECT_EQ(Word(file, 10), 21u);
  EXPECT_EQ(file[16 + 6], 1);
  EXPECT_EQ(file[16 + 7], 2);
  EXPECT_EQ(file[16 + 8], 3);
  EXPECT_EQ(file[16 + 45], 255);  // colour 15 is white
  EXPECT_EQ(file[64], 0);
  EXPECT_EQ(file[65], 4);
  EXPECT_EQ(Word(file, 66), 2u);  // 13 pixels: 2 bytes, even
  for (std::size_t i = 70; i < 128; ++i) EXPECT_EQ(file[i], 0) << "offset " << i;
}

TEST(Pcx16, PlanesHoldTheIndexBitsAndTheDataEndsWithTheLastLine) {
  // Widths on both sides of the rounding steps: 8 pixels fill 1 byte and get 2, 16 fill exactly 2,
  // and 17 need 3 and get 4.
  for (int w : {1, 8, 9, 13, 16, 17, 640}) {
    const IndexedImage image = Pattern(w, 3);
    const Bytes file = EncodePcx16(image);
    const std::size_t bpl = Word(file, 66);
    EXPECT_EQ(bpl % 2, 0u) << "width " << w;
    EXPECT_GE(bpl * 8, std::size_t(w)) << "width " << w;
    std::size_t end = 0;
    const Bytes lines = DecodeLines(file, 4 * bpl, 3, &end);
    // The 16-colour file has nothing after its last line, as its palette is in the header.
    EXPECT_EQ(end, file.size()) << "width " << w;
    ASSERT_EQ(lines.size(), 4 * bpl * 3) << "width " << w;
    for (int y = 0; y < 3; ++y)
      for (std::size_t x = 0; x < bpl * 8; ++x) {
        // Puts the index back together from bit p of the four plane rows. The x loop runs on past
        // the width, so padding bits must read as 0.
        int colour = 0;
        for (int p = 0; p < 4; ++p)
          if (lines[(y * 4 + p) * bpl + x / 8] & (0x80 >> (x % 8))) colour |= 1 << p;
        const int expected = x < std::size_t(w) ? image.At(int(x), y) : 0;
        ASSERT_EQ(colour, expected) << "width " << w << " at " << x << "," << y;
      }
  }
}

TEST(Pcx256, PixelsAreBytesAndThePaletteFollowsTheData) {
  IndexedImage image = Pattern(7, 4, 256);
  // The three channels differ from one another in most entries, so swapped channels would be
  // noticed.
  for (int i = 0; i < 256; ++i) image.palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
  const Bytes file = EncodePcx256(image, {3, 4});
  EXPECT_EQ(file[3], 8);
  EXPECT_EQ(file[65], 1);
  EXPECT_EQ(Word(file, 66), 8u);
  std::size_t end = 0;
  const Bytes lines = DecodeLines(file, 8, 4, &end);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(lines[y * 8 + x], x < 7 ? image.At(x, y) : 0) << x << "," << y;
  // 769 is the mark byte plus 256 x 3 colour bytes.
  ASSERT_EQ(file.size(), end + 769);
  EXPECT_EQ(file[end], 0x0C);
  // Palette bytes are stored plainly: values of C0h and more take no count byte here, unlike in
  // the picture data.
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(file[end + 1 + 3 * i], i);
    EXPECT_EQ(file[end + 2 + 3 * i], 255 - i);
    EXPECT_EQ(file[end + 3 + 3 * i], i / 2);
  }
  EXPECT_EQ(file[16 + 3 * 5], 5);  // the header has the first 16 colours too
}

TEST(PcxPacked, PixelsAreBitGroupsLeftmostHigh) {
  IndexedImage image(5, 1);
  const uint8_t colours[5] = {1, 2, 3, 0, 3};
  for (int x = 0; x < 5; ++x) image.Set(x, 0, colours[x]);
  struct Case { int bits; Bytes line; };
  // At 2 bits, pixels 1, 2, 3, 0 make 01 10 11 00 = 6Ch and the last 3 makes C0h. At 1 bit the low
  // bits 1, 0, 1, 0, 1 make A8h, and a 00h brings the line to an even length.
  const Case cases[] = {{2, {0x6C, 0xC0}}, {1, {0xA8, 0x00}}};
  for (const Case& c : cases) {
    const Bytes file = EncodePcxPacked(image, c.bits);
    EXPECT_EQ(file[3], c.bits);
    EXPECT_EQ(file[65], 1);
    EXPECT_EQ(DecodeLines(file, Word(file, 66), 1, nullptr), c.line) << c.bits << " bits";
  }
  EXPECT_TRUE(EncodePcxPacked(image, 4).empty());
}

TEST(PcxWriters, RefuseBoxesBeyondTheHeaderWords) {
  const IndexedImage image(10, 10);
  // 65530 + 9 = 65539 is past the largest word, while 65526 + 9 = 65535 further down just fits.
  EXPECT_TRUE(EncodePcx16(image, {65530, 0}).empty());
  EXPECT_TRUE(EncodePcx256(image, {0, -1}).empty());
  EXPECT_FALSE(EncodePcx16(image, {65526, 65526}).empty());
}

TEST(PcxWriters, WriteTheEncodedBytesToAFile) {
  const IndexedImage image = Pattern(20, 6);
  const test_support::TempDir dir;
  const std::string path = dir / "writer_test.pcx";
  ASSERT_TRUE(WritePcx16(path, image));
  std::ifstream in(path, std::ios::binary);
  const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, EncodePcx16(image));
  EXPECT_FALSE(WritePcx256(dir / "no/such/dir/x.pcx", image));
}

}  // namespace
}  // namespace pictures
