/*
 * Tests the display adapter through its public calls: the state after a mode set, the way from
 * colour index to RGB, and the memory layouts of the planar, CGA and 256-colour modes. Each test
 * works on adapters of its own, not on the shared one, so no mode, palette or pixel passes from
 * one test to another. Memory writes are checked as frame pixels, and mostly also by reading the
 * bytes back, which catches an error in either direction of the conversion.
 */
#include "platform/video/adapter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace video {
namespace {

// Six digits with leading zeros make a failed comparison show colours as 0000AA instead of a
// decimal number.
std::string Hex(uint32_t rgb) {
  char s[16];
  std::snprintf(s, sizeof s, "%06X", unsigned(rgb));
  return s;
}

TEST(Adapter, ModesHaveTheirSizeAndAClearFrame) {
  struct Case {
    uint8_t mode;
    int width, height;
    uint8_t pixelMask;
  } cases[] = {
      {kCga320, 320, 200, 3}, {kCga640, 640, 200, 1}, {kEga, 640, 350, 15},
      {kMono480, 640, 480, 15}, {kVga, 640, 480, 15}, {kMcga, 320, 200, 255},
  };
  // A new adapter is in text mode, which has no frame.
  Adapter a;
  EXPECT_FALSE(a.graphics());
  EXPECT_EQ(a.width(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << std::hex << int(c.mode));
    a.SetMode(c.mode);
    EXPECT_TRUE(a.graphics());
    EXPECT_EQ(a.mode(), c.mode);
    EXPECT_EQ(a.width(), c.width);
    EXPECT_EQ(a.height(), c.height);
    EXPECT_EQ(a.PixelMask(), c.pixelMask);
    // Marks the last pixel, so that the next mode set has something to clear. The mark left by
    // mode 13h is at index 199 * 320 + 319 = 63999, which lies inside the larger VGA frame scanned
    // below.
    a.SetPixel(c.width - 1, c.height - 1, 1);
  }
  a.SetMode(kVga);
  for (int i = 0; i < a.width() * a.height(); ++i) ASSERT_EQ(a.pixels()[i], 0) << i;
  a.SetMode(kText);
  EXPECT_FALSE(a.graphics());
  EXPECT_EQ(a.width(), 0);
  EXPECT_EQ(a.height(), 0);
}

// A mode without a pixel mask must return before anything changes, so both the mode and the frame
// drawn so far survive.
TEST(Adapter, UnknownModeIsIgnored) {
  Adapter a;
  a.SetMode(kEga);
  a.SetPixel(3, 3, 9);
  a.SetMode(0x0D);
  EXPECT_EQ(a.mode(), kEga);
  EXPECT_EQ(a.Pixel(3, 3), 9);
}

// Follows each index through its register and DAC entry to eight bits a component. Index 6 uses
// register 20 = 010100b, small green and capital red, which gives {42, 21, 0}; 42 widens to AAh
// and 21 to 55h, hence AA5500.
TEST(Adapter, SixteenColoursShowTheStandardPalette) {
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  const uint8_t registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (uint8_t mode : {kEga, kVga}) {
    Adapter a;
    a.SetMode(mode);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(a.PaletteRegister(i), registers[i]) << "mode " << int(mode) << " index " << i;
      EXPECT_EQ(DefaultPaletteRegister(i), registers[i]) << i;
      EXPECT_EQ(Hex(a.ToRgb(uint8_t(i))), Hex(expected[i])) << "mode " << int(mode) << " index " << i;
    }
  }
}

// Entry 36 = 100100b has both red bits set, 42 + 21 = 63. Entries from 64 up are beyond the EGA
// colours and stay black.
TEST(Adapter, DefaultDacHoldsTheEgaColoursInSixteenColourModes) {
  // Register value bits rgbRGB: capitals weigh 42, small letters 21.
  struct Case {
    int index;
    Rgb6 rgb;
  } cases[] = {{0, {0, 0, 0}},    {1, {0, 0, 42}},   {4, {42, 0, 0}},   {8, {0, 0, 21}},
               {20, {42, 21, 0}}, {7, {42, 42, 42}}, {56, {21, 21, 21}}, {63, {63, 63, 63}},
               {36, {63, 0, 0}},  {64, {0, 0, 0}},   {255, {0, 0, 0}}};
  Adapter a;
  a.SetMode(kVga);
  for (const Case& c : cases) {
    EXPECT_EQ(a.Dac(c.index), c.rgb) << c.index;
    EXPECT_EQ(DefaultDac(c.index), c.rgb) << c.index;
  }
}

// The cases take in the edges of each part of the table. Index 247 is the last hue: 247 - 32 = 215
// gives run 8, hue 23, which is step 3 of cyan to blue, where green has fallen to 12 between 11
// and 16.
TEST(Adapter, Mode13hHasTheStandard256ColourTable) {
  struct Case {
    int index;
    Rgb6 rgb;
  } cases[] = {
      {0, {0, 0, 0}},       {1, {0, 0, 42}},      {6, {42, 21, 0}},     {7, {42, 42, 42}},
      {8, {21, 21, 21}},    {14, {63, 63, 21}},   {15, {63, 63, 63}},   {16, {0, 0, 0}},
      {23, {24, 24, 24}},   {31, {63, 63, 63}},   {32, {0, 0, 63}},     {33, {16, 0, 63}},
      {36, {63, 0, 63}},    {40, {63, 0, 0}},     {44, {63, 63, 0}},    {48, {0, 63, 0}},
      {52, {0, 63, 63}},    {55, {0, 16, 63}},    {56, {31, 31, 63}},   {80, {45, 45, 63}},
      {104, {0, 0, 28}},    {112, {28, 0, 0}},    {176, {0, 0, 16}},    {247, {11, 12, 16}},
      {248, {0, 0, 0}},     {255, {0, 0, 0}},
  };
  Adapter a;
  a.SetMode(kMcga);
  for (const Case& c : cases) {
    EXPECT_EQ(a.Dac(c.index), c.rgb) << c.index;
    EXPECT_EQ(DefaultDac(kMcga, c.index), c.rgb) << c.index;
  }
  // Every run of 24 hues has its three corners at full strength of one or two components.
  for (int run = 0; run < 9; ++run) {
    // The corners are 8 hues apart: hue 0 is blue, 8 red and 16 green. There the other two
    // components are both at the lowest level of the run.
    Rgb6 blue = a.Dac(32 + 24 * run), red = a.Dac(40 + 24 * run), green = a.Dac(48 + 24 * run);
    EXPECT_TRUE(blue.b > blue.r && blue.r == blue.g) << run;
    EXPECT_TRUE(red.r > red.g && red.g == red.b) << run;
    EXPECT_TRUE(green.g > green.r && green.r == green.b) << run;
  }
  // Pixels index the table directly.
  a.SetDac(200, {63, 32, 0});
  // Six bits widen to eight as (v << 2) | (v >> 4): 63 gives FFh and 32 gives 128 + 2 = 82h.
  EXPECT_EQ(Hex(a.ToRgb(200)), "FF8200");
  EXPECT_EQ(Hex(a.ToRgb(15)), "FFFFFF");
}

TEST(Adapter, ColoursGoThroughPaletteRegistersThenTheDac) {
  Adapter a;
  a.SetMode(kVga);
  a.SetPaletteRegister(1, 0x3F);  // blue shows as white
  EXPECT_EQ(Hex(a.ToRgb(1)), "FFFFFF");
  a.SetPaletteRegister(2, 0xFF);  // six bits are kept
  EXPECT_EQ(a.PaletteRegister(2), 0x3F);
  a.SetDac(0x3F, {63, 0, 0});  // white entry made red: both 1 and 15 follow
  EXPECT_EQ(Hex(a.ToRgb(1)), "FF0000");
  // Index 15 was never set here: its power-on register is already 63, the entry just changed.
  EXPECT_EQ(Hex(a.ToRgb(15)), "FF0000");
  // A picture's own colours: identity registers and its colours in DAC 0..15.
  for (int i = 0; i < 16; ++i) a.SetPaletteRegister(i, uint8_t(i));
  a.SetDac(6, {10, 20, 30});
  // 10 widens to 28h, 20 to 80 + 1 = 51h and 30 to 120 + 1 = 79h.
  EXPECT_EQ(Hex(a.ToRgb(6)), "285179");
  // A new mode loads the power-on values again.
  a.SetMode(kVga);
  // Both stages must be reset for this: register 1 back to 1, and DAC entry 1 to {0, 0, 42}.
  EXPECT_EQ(Hex(a.ToRgb(1)), "0000AA");
  EXPECT_EQ(a.Dac(6), DefaultDac(6));
}

TEST(Adapter, OtherModesShowTheirOwnColours) {
  Adapter a;
  a.SetMode(kMono480);
  EXPECT_EQ(Hex(a.ToRgb(0)), "000000");
  EXPECT_EQ(Hex(a.ToRgb(1)), "FFFFFF");
  EXPECT_EQ(Hex(a.ToRgb(14)), "000000");  // only plane 0 is shown
  a.SetMode(kCga640);
  EXPECT_EQ(Hex(a.ToRgb(0)), "000000");
  EXPECT_EQ(Hex(a.ToRgb(1)), "FFFFFF");
  a.SetMode(kCga320);
  EXPECT_EQ(Hex(a.ToRgb(0)), "000000");
  // Only neighbouring indices are compared, so the exact colours are left open here.
  EXPECT_NE(a.ToRgb(1), a.ToRgb(2));
  EXPECT_NE(a.ToRgb(2), a.ToRgb(3));
  EXPECT_NE(a.ToRgb(1), a.ToRgb(0));
}

TEST(Adapter, PlanarWritesChangeOnlyTheEnabledPlanes) {
  Adapter a;
  a.SetMode(kVga);
  // Byte 242 starts at frame index 242 * 8 = 1936, which is 3 * 640 + 16.
  const uint32_t offset = 3 * 80 + 2;  // row 3, pixels 16..23
  a.WritePlanar(offset, 0xFF, 0x0F);
  a.WritePlanar(offset, 0x0F, 0x02);  // plane 1: pixels 16..19 cleared, 20..23 set
  a.WritePlanar(offset, 0x00, 0xF0);  // bits above the four planes are not planes
  // The left four pixels lost only bit 1, 1111b to 1101b = 0Dh. The checks after this one make
  // sure that the pixels beside and above the byte stayed clear.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a.Pixel(16 + i, 3), i < 4 ? 0x0D : 0x0F) << i;
  EXPECT_EQ(a.Pixel(15, 3), 0);
  EXPECT_EQ(a.Pixel(24, 3), 0);
  EXPECT_EQ(a.Pixel(16, 2), 0);
  EXPECT_EQ(a.ReadPlane(offset, 0), 0xFF);
  EXPECT_EQ(a.ReadPlane(offset, 1), 0x0F);
  EXPECT_EQ(a.ReadPlane(offset, 3), 0xFF);

  // A line of 16 colours plane by plane, as pictures are put.
  const uint8_t planes[4] = {0xAA, 0xCC, 0xF0, 0x00};
  // The last byte of the frame. Its leftmost pixel takes the high bit of each plane, 1, 1, 1 and
  // 0, which makes colour 7; the colours then count down to 0.
  for (int p = 0; p < 4; ++p) a.WritePlanar(479 * 80 + 79, planes[p], uint8_t(1 << p));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a.Pixel(632 + i, 479), 7 - i) << i;
  for (int p = 0; p < 4; ++p) EXPECT_EQ(a.ReadPlane(479 * 80 + 79, p), planes[p]) << p;
}

// Writes that do not fit the mode are dropped and such reads answer 0, whether the offset is too
// large or the kind of memory is wrong.
TEST(Adapter, MemoryOutsideTheModeIsIgnored) {
  Adapter a;
  a.SetMode(kEga);
  a.WritePlanar(350 * 80, 0xFF, 0x0F);  // first byte after the last row
  EXPECT_EQ(a.ReadPlane(350 * 80, 0), 0);
  a.WriteLinear(0, 0xFF);  // no linear memory in a planar mode
  EXPECT_EQ(a.Pixel(0, 0), 0);
  EXPECT_EQ(a.ReadLinear(0), 0);
  a.SetMode(kMcga);
  a.WritePlanar(0, 0xFF, 0x0F);
  // The frame has 320 * 200 = 64000 bytes, so this is the first offset past it.
  a.WriteLinear(64000, 7);
  EXPECT_EQ(a.Pixel(0, 0), 0);
  EXPECT_EQ(a.ReadLinear(64000), 0);
  EXPECT_EQ(a.ReadPlane(0, 0), 0);
}

TEST(Adapter, LinearMemoryOfMode13hIsOneBytePerPixel) {
  Adapter a;
  a.SetMode(kMcga);
  a.WriteLinear(5 * 320 + 7, 200);
  a.WriteLinear(63999, 1);
  EXPECT_EQ(a.Pixel(7, 5), 200);
  EXPECT_EQ(a.Pixel(319, 199), 1);
  EXPECT_EQ(a.ReadLinear(5 * 320 + 7), 200);
}

// Even rows start at 0 and odd rows at 2000h. Offset 2000h + 81 is byte 1 of the second odd row,
// so row 3 and x = 4 at four pixels a byte; 1Bh = 00 01 10 11b gives colours 0 to 3.
TEST(Adapter, CgaMemoryInterleavesEvenAndOddRows) {
  struct Case {
    uint8_t mode;
    uint32_t offset;
    uint8_t byte;
    int x, y;
    std::vector<uint8_t> pixels;
  } cases[] = {
      {kCga320, 0, 0xE4, 0, 0, {3, 2, 1, 0}},
      {kCga320, 0x2000 + 80 + 1, 0x1B, 4, 3, {0, 1, 2, 3}},
      {kCga320, 99 * 80 + 79, 0xC0, 316, 198, {3, 0, 0, 0}},
      {kCga320, 0x2000 + 99 * 80 + 79, 0x03, 316, 199, {0, 0, 0, 3}},
      {kCga640, 2 * 80, 0x81, 0, 4, {1, 0, 0, 0, 0, 0, 0, 1}},
      {kCga640, 0x2000 + 5, 0x0F, 40, 1, {0, 0, 0, 0, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " offset " << std::hex << c.offset);
    Adapter a;
    a.SetMode(c.mode);
    a.WriteLinear(c.offset, c.byte);
    int nonzero = 0;
    // Counting over the whole frame shows that the byte changed no pixel outside its own group.
    for (int i = 0; i < a.width() * a.height(); ++i) nonzero += a.pixels()[i] != 0;
    int expectedNonzero = 0;
    for (std::size_t i = 0; i < c.pixels.size(); ++i) {
      EXPECT_EQ(a.Pixel(c.x + int(i), c.y), c.pixels[i]) << i;
      expectedNonzero += c.pixels[i] != 0;
    }
    EXPECT_EQ(nonzero, expectedNonzero);
    EXPECT_EQ(a.ReadLinear(c.offset), c.byte);
  }
  Adapter a;
  a.SetMode(kCga320);
  // 100 rows of 80 bytes fill 8000 of the 8192 bytes in a bank. The remaining 192 belong to no
  // row, and writes there must leave the frame alone.
  a.WriteLinear(8000, 0xFF);  // the gap after the even rows
  a.WriteLinear(0x2000 + 8000, 0xFF);
  for (int i = 0; i < a.width() * a.height(); ++i) ASSERT_EQ(a.pixels()[i], 0) << i;
}

TEST(Adapter, EveryChangeMovesTheGeneration) {
  Adapter a;
  auto changes = [&a](auto&& change) {
    // Only growth is required, not a step of one, so a change may count more than once.
    uint64_t before = a.generation();
    change();
    return a.generation() > before;
  };
  EXPECT_TRUE(changes([&] { a.SetMode(kVga); }));
  EXPECT_TRUE(changes([&] { a.SetPixel(1, 1, 4); }));
  EXPECT_TRUE(changes([&] { a.WritePlanar(0, 0xFF, 1); }));
  EXPECT_TRUE(changes([&] { a.SetPaletteRegister(3, 9); }));
  EXPECT_TRUE(changes([&] { a.SetDac(3, {1, 2, 3}); }));
  EXPECT_FALSE(changes([&] { (void)a.ReadPlane(0, 0); (void)a.ToRgb(3); }));
  // WriteLinear returns without counting in a planar mode, so the mode must change first.
  a.SetMode(kMcga);
  EXPECT_TRUE(changes([&] { a.WriteLinear(10, 3); }));
}

}  // namespace
}  // namespace video
