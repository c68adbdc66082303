// Reading PC screen fonts (PSF1 and PSF2) and choosing the glyphs of code page 437.
// Used by the build-time font generator (and its tests), not by the programs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace font::psf {

struct Font {
  int glyphCount = 0;
  int bytesPerGlyph = 0;
  int height = 0;
  int width = 0;
  std::vector<uint8_t> glyphs;      // glyphCount * bytesPerGlyph bytes
  std::map<char32_t, int> glyphOf;  // the first glyph the Unicode table gives a character
};

// Parses a whole font file. On failure returns nothing and sets `error` to one line.
std::optional<Font> Parse(const std::vector<uint8_t>& data, std::string& error);

struct Choice {
  int glyph = -1;     // -1: the font has none to offer
  char32_t shown = 0; // the character whose glyph it is
};

// The glyph for a byte of code page 437: the font's own for its Unicode; for a character
// the font lacks, the nearest one it has (the filled triangles become their smaller kin),
// else its replacement glyph, as the console shows such characters. Code 0 is a blank.
Choice ChooseGlyph(const Font& font, unsigned char code);

}  // namespace font::psf
