// Build-time tool: reads a PC screen font (PSF1 or PSF2, 8 pixels wide and 8 high, with
// its Unicode table) and writes a C++ source holding the 256 glyphs of code page 437, in
// the order of the codes.
//
//   font_generator FONT.psf OUT.cpp
//
// Exits with 1 and a message when the font cannot be read or lacks a glyph.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace {

struct Font {
  int glyphCount = 0;
  int bytesPerGlyph = 0;
  int height = 0;
  int width = 0;
  std::vector<uint8_t> glyphs;
  std::map<char32_t, int> glyphOf;  // first glyph the table gives for a code point
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "font_generator: %s\n", message.c_str());
  std::exit(1);
}

uint32_t Le32(const std::vector<uint8_t>& d, std::size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}

void Map(Font& font, char32_t u, int glyph) { font.glyphOf.emplace(u, glyph); }

// PSF1: 4-byte header; the table holds, per glyph, 16-bit code points up to FFFFh, with
// FFFEh starting sequences of combining characters (not single characters: skipped).
Font ParsePsf1(const std::vector<uint8_t>& d) {
  constexpr uint8_t kMode512 = 1, kModeHasTab = 2, kModeHasSeq = 4;
  Font f;
  uint8_t mode = d[2];
  f.glyphCount = (mode & kMode512) ? 512 : 256;
  f.height = f.bytesPerGlyph = d[3];
  f.width = 8;
  std::size_t glyphEnd = 4 + std::size_t(f.glyphCount) * f.bytesPerGlyph;
  if (d.size() < glyphEnd) Fail("truncated PSF1 glyphs");
  f.glyphs.assign(d.begin() + 4, d.begin() + glyphEnd);
  if (!(mode & (kModeHasTab | kModeHasSeq))) Fail("the font has no Unicode table");
  std::size_t at = glyphEnd;
  for (int g = 0; g < f.glyphCount; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) Fail("truncated PSF1 Unicode table");
      char32_t u = char32_t(d[at] | d[at + 1] << 8);
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      else if (!inSequence) Map(f, u, g);
    }
  }
  return f;
}

// PSF2: 32-byte header; the table holds UTF-8 per glyph, FFh ending it and FEh starting
// sequences.
Font ParsePsf2(const std::vector<uint8_t>& d) {
  constexpr uint32_t kHasUnicodeTable = 1;
  if (d.size() < 32) Fail("truncated PSF2 header");
  Font f;
  uint32_t headerSize = Le32(d, 8), flags = Le32(d, 12);
  f.glyphCount = int(Le32(d, 16));
  f.bytesPerGlyph = int(Le32(d, 20));
  f.height = int(Le32(d, 24));
  f.width = int(Le32(d, 28));
  std::size_t glyphEnd = headerSize + std::size_t(f.glyphCount) * f.bytesPerGlyph;
  if (f.glyphCount <= 0 || f.bytesPerGlyph <= 0 || d.size() < glyphEnd)
    Fail("truncated PSF2 glyphs");
  f.glyphs.assign(d.begin() + headerSize, d.begin() + glyphEnd);
  if (!(flags & kHasUnicodeTable)) Fail("the font has no Unicode table");
  std::size_t at = glyphEnd;
  for (int g = 0; g < f.glyphCount; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at >= d.size()) Fail("truncated PSF2 Unicode table");
      uint8_t c = d[at];
      if (c == 0xFF) { ++at; break; }
      if (c == 0xFE) { ++at; inSequence = true; continue; }
      long u = cp437::DecodeUtf8(reinterpret_cast<const char*>(d.data()), d.size(), at);
      if (u < 0) Fail("bad UTF-8 in the PSF2 Unicode table");
      if (!inSequence) Map(f, char32_t(u), g);
    }
  }
  return f;
}

// The glyph for a code: the font's own for its Unicode; for a character the font lacks,
// the nearest one it has (the filled triangles become their smaller kin), else its
// replacement glyph, as the console shows such characters. Code 0 is a blank. `shown`
// is set to the character whose glyph is used.
int Lookup(const Font& font, int code, char32_t& shown) {
  std::vector<char32_t> candidates{shown};
  if (shown == 0x25BA) candidates.insert(candidates.end(), {0x25B6, 0x25B8});  // right
  if (shown == 0x25C4) candidates.insert(candidates.end(), {0x25C0, 0x25C2});  // left
  if (code == 0) candidates.push_back(U' ');
  candidates.insert(candidates.end(), {0xFFFD, U'?'});
  for (char32_t u : candidates) {
    auto it = font.glyphOf.find(u);
    if (it == font.glyphOf.end()) continue;
    shown = u;
    return it->second;
  }
  char message[64];
  std::snprintf(message, sizeof message, "no glyph for code %02Xh (U+%04X)", code,
                unsigned(shown));
  Fail(message);
}

Font Parse(const std::vector<uint8_t>& d) {
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) return ParsePsf1(d);
  if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
    return ParsePsf2(d);
  Fail("not a PSF font");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: font_generator FONT.psf OUT.cpp");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + argv[1]);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
  Font font = Parse(data);
  if (font.width != 8 || font.height != 8 || font.bytesPerGlyph != 8)
    Fail("the font is not 8x8");

  std::ostringstream out;
  out << "// Generated at build time by font_generator from " << argv[1] << ".\n"
      << "// The 8x8 glyphs of code page 437, row 0 first, bit 7 the leftmost pixel.\n"
      << "#include <cstdint>\n\nnamespace font::detail {\n\n"
      << "extern const uint8_t kGlyphs[256][8];\nconst uint8_t kGlyphs[256][8] = {\n";
  for (int c = 0; c < 256; ++c) {
    char32_t wanted = cp437::GlyphUnicode(static_cast<unsigned char>(c));
    char32_t shown = wanted;
    int glyph = Lookup(font, c, shown);
    const uint8_t* g = &font.glyphs[std::size_t(glyph) * 8];
    char line[160];
    int n = std::snprintf(line, sizeof line,
                          "    {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X},  "
                          "// %02Xh",
                          g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], c);
    if (shown != wanted)
      std::snprintf(line + n, sizeof line - n, ": U+%04X not in the font, U+%04X shown",
                    unsigned(wanted), unsigned(shown));
    out << line << '\n';
  }
  out << "};\n\n}  // namespace font::detail\n";

  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  if (!file.flush()) Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
