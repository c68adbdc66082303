// Build-time tool: reads a PC screen font (PSF1 or PSF2, 8 pixels wide and 8 high, with
// its Unicode table) and writes a C++ source holding the 256 glyphs of code page 437, in
// the order of the codes.
//
//   font_generator FONT.psf OUT.cpp
//
// Exits with 1 and a message when the font cannot be read or lacks a glyph.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/font/psf.h"
#include "platform/text/cp437.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "font_generator: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: font_generator FONT.psf OUT.cpp");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
  std::string error;
  std::optional<font::psf::Font> font = font::psf::Parse(data, error);
  if (!font) return Fail(std::string(argv[1]) + ": " + error);
  if (font->width != 8 || font->height != 8 || font->bytesPerGlyph != 8)
    return Fail(std::string(argv[1]) + ": the font is not 8x8");

  std::ostringstream out;
  out << "// Generated at build time by font_generator from " << argv[1] << ".\n"
      << "// The 8x8 glyphs of code page 437, row 0 first, bit 7 the leftmost pixel.\n"
      << "#include <cstdint>\n\nnamespace font::detail {\n\n"
      << "extern const uint8_t kGlyphs[256][8];\nconst uint8_t kGlyphs[256][8] = {\n";
  for (int c = 0; c < 256; ++c) {
    auto code = static_cast<unsigned char>(c);
    font::psf::Choice choice = font::psf::ChooseGlyph(*font, code);
    char line[160];
    if (choice.glyph < 0) {
      std::snprintf(line, sizeof line, "no glyph for code %02Xh (U+%04X)", c,
                    unsigned(choice.shown));
      return Fail(line);
    }
    const uint8_t* g = &font->glyphs[std::size_t(choice.glyph) * 8];
    int n = std::snprintf(line, sizeof line,
                          "    {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X},  "
                          "// %02Xh",
                          g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], c);
    char32_t wanted = cp437::GlyphUnicode(code);
    if (choice.shown != wanted)
      std::snprintf(line + n, sizeof line - std::size_t(n), ": U+%04X not in the font, U+%04X shown",
                    unsigned(wanted), unsigned(choice.shown));
    out << line << '\n';
  }
  out << "};\n\n}  // namespace font::detail\n";

  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  if (!file.flush()) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
