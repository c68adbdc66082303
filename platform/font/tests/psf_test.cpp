#include "platform/font/psf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace font::psf {
namespace {

void Add32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back(uint8_t(v >> (8 * i)));
}

void AddUtf8(std::vector<uint8_t>& d, const std::string& s) { d.insert(d.end(), s.begin(), s.end()); }

void Add16(std::vector<uint8_t>& d, uint16_t v) {
  d.push_back(uint8_t(v));
  d.push_back(uint8_t(v >> 8));
}

// Four 8x8 glyphs, glyph g filled with the byte g + 1.
std::vector<uint8_t> Psf2() {
  std::vector<uint8_t> d = {0x72, 0xB5, 0x4A, 0x86};
  for (uint32_t v : {0u, 32u, 1u, 4u, 8u, 8u, 8u}) Add32(d, v);
  for (int g = 0; g < 4; ++g) d.insert(d.end(), 8, uint8_t(g + 1));
  AddUtf8(d, "A");
  d.push_back(0xFE);
  AddUtf8(d, "e\xCC\x81");  // e + combining acute: a sequence, not the letter e
  d.push_back(0xFF);
  AddUtf8(d, "é");
  d.push_back(0xFF);
  AddUtf8(d, "\xEF\xBF\xBD");  // the replacement character
  d.push_back(0xFF);
  AddUtf8(d, "▶ ");
  d.push_back(0xFF);
  return d;
}

// 256 glyphs, glyph g filled with g; only 'A' (with a sequence for E) and 'é' mapped.
std::vector<uint8_t> Psf1() {
  std::vector<uint8_t> d = {0x36, 0x04, 0x02, 0x08};
  for (int g = 0; g < 256; ++g) d.insert(d.end(), 8, uint8_t(g));
  for (int g = 0; g < 256; ++g) {
    if (g == 65) {
      for (uint16_t u : {0x41, 0xFFFE, 0x45, 0x301}) Add16(d, u);
    }
    if (g == 66) Add16(d, 0xE9);
    Add16(d, 0xFFFF);
  }
  return d;
}

TEST(Psf, Psf2GlyphsAndUnicodeTable) {
  std::string error;
  auto font = Parse(Psf2(), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->glyphCount, 4);
  EXPECT_EQ(font->width, 8);
  EXPECT_EQ(font->height, 8);
  ASSERT_EQ(font->glyphs.size(), 32u);
  EXPECT_EQ(font->glyphs[31], 4);
  struct Case {
    unsigned char code;
    int glyph;
    char32_t shown;
  } cases[] = {
      {'A', 0, U'A'},       {130, 1, U'é'},         {0x10, 3, 0x25B6},  // ► as ▶
      {0, 3, U' '},         {' ', 3, U' '},         {'e', 2, 0xFFFD},   // not in the font
      {0xEC, 2, 0xFFFD},
  };
  for (const Case& c : cases) {
    Choice choice = ChooseGlyph(*font, c.code);
    EXPECT_EQ(choice.glyph, c.glyph) << int(c.code);
    EXPECT_EQ(choice.shown, c.shown) << int(c.code);
  }
}

TEST(Psf, Psf1GlyphsAndUnicodeTable) {
  std::string error;
  auto font = Parse(Psf1(), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->glyphCount, 256);
  EXPECT_EQ(font->glyphs[66 * 8], 66);
  EXPECT_EQ(ChooseGlyph(*font, 'A').glyph, 65);
  EXPECT_EQ(ChooseGlyph(*font, 130).glyph, 66);
  // Nothing for E (only inside a sequence) and no replacement glyph: nothing to offer.
  EXPECT_EQ(ChooseGlyph(*font, 'E').glyph, -1);
}

TEST(Psf, BrokenFontsAreRefused) {
  auto truncatedTable = Psf1();
  truncatedTable.resize(truncatedTable.size() - 3);
  auto truncatedGlyphs = Psf2();
  truncatedGlyphs.resize(40);
  auto noTable = Psf1();
  noTable[2] = 0;
  auto badUtf8 = Psf2();
  badUtf8[32 + 32] = 0xC3;  // 'A' becomes the start of a sequence that "\xFE" cannot end
  const std::vector<uint8_t> inputs[] = {
      {}, {0x36, 0x04}, {'P', 'K', 3, 4, 0, 0}, truncatedTable, truncatedGlyphs, noTable, badUtf8};
  for (const auto& input : inputs) {
    std::string error;
    EXPECT_FALSE(Parse(input, error)) << input.size();
    EXPECT_FALSE(error.empty()) << input.size();
  }
}

}  // namespace
}  // namespace font::psf
