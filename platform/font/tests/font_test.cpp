/*
 * Checks the built-in 8x8 font by the shape of its glyphs, not against stored bitmaps. A glyph is
 * eight bytes, one per row from the top, with bit 7 as the leftmost pixel. Some tests ask only
 * whether glyphs are blank or equal; the block and box tests look at single rows and bits, so that
 * neighbouring cells join without gaps. Failure messages give the code or row, some with a drawing
 * of the glyph.
 */
#include "platform/font/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/text/cp437.h"

namespace {

bool Same(unsigned char a, unsigned char b) {
  return std::memcmp(font::Glyph(a), font::Glyph(b), 8) == 0;
}

bool Blank(unsigned char c) {
  for (int r = 0; r < 8; ++r)
    if (font::Glyph(c)[r]) return false;
  return true;
}

// Bits are taken from 7 down to 0 so that the text reads left to right as on screen: a row of F0h
// becomes "####....".
std::string Picture(unsigned char c) {
  std::string s;
  for (int r = 0; r < 8; ++r) {
    for (int b = 7; b >= 0; --b) s += (font::Glyph(c)[r] >> b) & 1 ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(Font, BlanksAreBlank) {
  for (unsigned char c : {0x00, 0x20, 0xFF}) EXPECT_TRUE(Blank(c)) << int(c) << "\n" << Picture(c);
}

TEST(Font, PrintableAsciiGlyphsAreDrawnAndDistinct) {
  for (int a = 0x21; a < 0x7F; ++a) {
    EXPECT_FALSE(Blank(static_cast<unsigned char>(a))) << char(a);
    // Starting at a + 1 compares each pair once and never a glyph with itself: 94 characters make
    // 4371 pairs.
    for (int b = a + 1; b < 0x7F; ++b)
      EXPECT_FALSE(Same(static_cast<unsigned char>(a), static_cast<unsigned char>(b)))
          << char(a) << " and " << char(b);
  }
}

TEST(Font, FrenchLettersDifferFromEachOtherAndFromTheirBaseLetters) {
  std::string_view accented = "éèêëàâçùûôîïÉ"_cp;
  std::string_view bases = "eeeeaacuuoiiE";
  // Must hold before the loop, which uses one index for both strings; it also shows that the
  // literal became one byte per letter.
  ASSERT_EQ(accented.size(), bases.size());
  EXPECT_EQ(static_cast<unsigned char>(accented[0]), 130);
  for (std::size_t i = 0; i < accented.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(accented[i]);
    EXPECT_FALSE(Blank(a)) << int(a);
    EXPECT_FALSE(Same(a, static_cast<unsigned char>(bases[i]))) << int(a) << "\n" << Picture(a);
    // Letters that share a base, such as the four forms of e, could all differ from it and still
    // be the same as each other.
    for (std::size_t j = i + 1; j < accented.size(); ++j)
      EXPECT_FALSE(Same(a, static_cast<unsigned char>(accented[j])))
          << int(a) << " and " << int(static_cast<unsigned char>(accented[j]));
  }
}

TEST(Font, BlockCharactersFillTheirPartOfTheCell) {
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(font::Glyph(0xDB)[r], 0xFF) << "full block, row " << r;
    EXPECT_EQ(font::Glyph(0xDF)[r], r < 4 ? 0xFF : 0x00) << "upper half, row " << r;
    EXPECT_EQ(font::Glyph(0xDC)[r], r < 4 ? 0x00 : 0xFF) << "lower half, row " << r;
    EXPECT_EQ(font::Glyph(0xDD)[r], 0xF0) << "left half, row " << r;
    EXPECT_EQ(font::Glyph(0xDE)[r], 0x0F) << "right half, row " << r;
  }
}

// The single-line box characters are made of the arms of the horizontal and the vertical
// line: rows above the horizontal line hold the vertical line when there is an arm up,
// rows below when there is an arm down, and the line's rows reach the left and right
// edges when there are arms that way.
TEST(Font, SingleLineBoxCharactersJoinUp) {
  const uint8_t* h = font::Glyph(0xC4);  // ─
  const uint8_t* v = font::Glyph(0xB3);  // │
  // The first and last lit rows of the horizontal line; they split the cell into the parts above,
  // on and below it.
  int first = -1, last = -1;
  for (int r = 0; r < 8; ++r) {
    EXPECT_TRUE(h[r] == 0x00 || h[r] == 0xFF) << "horizontal line, row " << r;
    if (h[r] == 0xFF) {
      if (first < 0) first = r;
      last = r;
    }
    EXPECT_EQ(v[r], v[0]) << "vertical line, row " << r;
  }
  // Leaves at least one row on each side of the line, or the loops for the up and down arms would
  // check nothing. A line without any full row stops here too, as first is still -1.
  ASSERT_GE(first, 1);
  ASSERT_LE(last, 6);
  // An empty row could not tell an arm from no arm, and a full one would light both edges at every
  // joint.
  ASSERT_NE(v[0], 0);
  ASSERT_NE(v[0], 0xFF);

  struct Case {
    unsigned char code;
    bool up, down, left, right;
  } cases[] = {
      {0xDA, false, true, false, true},  // ┌
      {0xBF, false, true, true, false},  // ┐
      {0xC0, true, false, false, true},  // └
      {0xD9, true, false, true, false},  // ┘
      {0xC3, true, true, false, true},   // ├
      {0xB4, true, true, true, false},   // ┤
      {0xC2, false, true, true, true},   // ┬
      {0xC1, true, false, true, true},   // ┴
      {0xC5, true, true, true, true},    // ┼
  };
  for (const Case& c : cases) {
    const uint8_t* g = font::Glyph(c.code);
    SCOPED_TRACE(testing::Message() << "code " << std::hex << int(c.code) << "\n"
                                    << Picture(c.code));
    // For ┌ the rows above must be 0 and the rows below must equal the vertical line's row.
    for (int r = 0; r < first; ++r) EXPECT_EQ(g[r], c.up ? v[0] : 0) << "row " << r;
    for (int r = last + 1; r < 8; ++r) EXPECT_EQ(g[r], c.down ? v[0] : 0) << "row " << r;
    for (int r = first; r <= last; ++r) {
      // 80h and 01h are the outermost pixels, the ones that touch the next cell.
      EXPECT_EQ(bool(g[r] & 0x80), c.left) << "row " << r;
      EXPECT_EQ(bool(g[r] & 0x01), c.right) << "row " << r;
      EXPECT_EQ(g[r] & v[0], v[0]) << "row " << r;  // the joint is filled
    }
  }
  EXPECT_TRUE(std::memcmp(font::Glyph(0xC5), font::Glyph(0xC4), 8) != 0);
}

TEST(Font, SingleLineBoxCharactersAreDistinct) {
  const unsigned char box[] = {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5};
  // sizeof is the number of entries here because each is one byte.
  for (std::size_t i = 0; i < sizeof box; ++i)
    for (std::size_t j = i + 1; j < sizeof box; ++j)
      EXPECT_FALSE(Same(box[i], box[j])) << int(box[i]) << " and " << int(box[j]);
}

}  // namespace
