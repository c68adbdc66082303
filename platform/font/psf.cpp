/*
 * Turns the bytes of a PSF font file into bitmaps and a map from characters to glyph numbers, then
 * picks a glyph for a code page 437 byte. The magic bytes select one of two readers; each checks
 * that the bitmaps fit in the data, copies them and walks the Unicode table right behind them, one
 * entry per glyph. Every parse failure goes through one helper that fills the error text and
 * returns an empty result.
 */
#include "platform/font/psf.h"

#include <initializer_list>

#include "platform/text/cp437.h"

namespace font::psf {
namespace {

// Does no bounds check: the caller must know that at + 3 lies inside the data. Each byte is
// widened before its shift, since 80h or more shifted by 24 does not fit a signed int.
uint32_t Le32(const std::vector<uint8_t>& d, std::size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}

std::optional<Font> Failed(std::string& error, const char* why) {
  error = why;
  return std::nullopt;
}

// PSF1: 4-byte header; the table holds, per glyph, 16-bit code points up to FFFFh, with
// FFFEh starting sequences of combining characters (not single characters: skipped).
std::optional<Font> ParsePsf1(const std::vector<uint8_t>& d, std::string& error) {
  constexpr uint8_t kMode512 = 1, kModeHasTab = 2, kModeHasSeq = 4;
  Font f;
  uint8_t mode = d[2];
  f.glyphCount = (mode & kMode512) ? 512 : 256;
  f.height = f.bytesPerGlyph = d[3];
  f.width = 8;
  // Mode 2 with height 8 gives 4 + 256 * 8 = 2052, which is also where the table starts.
  std::size_t glyphEnd = 4 + std::size_t(f.glyphCount) * f.bytesPerGlyph;
  if (d.size() < glyphEnd) return Failed(error, "truncated PSF1 glyphs");
  f.glyphs.assign(d.begin() + 4, d.begin() + long(glyphEnd));
  if (!(mode & (kModeHasTab | kModeHasSeq))) return Failed(error, "the font has no Unicode table");
  std::size_t at = glyphEnd;
  for (int g = 0; g < f.glyphCount; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) return Failed(error, "truncated PSF1 Unicode table");
      char32_t u = char32_t(d[at] | d[at + 1] << 8);
      at += 2;
      if (u == 0xFFFF) break;
      // After a sequence starts, the rest of this glyph's entry is read but not mapped. emplace
      // keeps an existing entry, so the lowest glyph number wins for a repeated character.
      if (u == 0xFFFE) inSequence = true;
      else if (!inSequence) f.glyphOf.emplace(u, g);
    }
  }
  return f;
}

// PSF2: 32-byte header; the table holds UTF-8 per glyph, FFh ending it and FEh starting
// sequences.
std::optional<Font> ParsePsf2(const std::vector<uint8_t>& d, std::string& error) {
  constexpr uint32_t kHasUnicodeTable = 1;
  if (d.size() < 32) return Failed(error, "truncated PSF2 header");
  Font f;
  uint32_t headerSize = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16),
           bytes = Le32(d, 20);
  // The limits keep count and bytes within int and their product at 268435456 or less.
  if (count == 0 || count > 65536 || bytes == 0 || bytes > 4096 || headerSize < 32)
    return Failed(error, "bad PSF2 header");
  f.glyphCount = int(count);
  f.bytesPerGlyph = int(bytes);
  f.height = int(Le32(d, 24));
  f.width = int(Le32(d, 28));
  std::size_t glyphEnd = headerSize + std::size_t(count) * bytes;
  if (d.size() < glyphEnd) return Failed(error, "truncated PSF2 glyphs");
  f.glyphs.assign(d.begin() + headerSize, d.begin() + long(glyphEnd));
  if (!(flags & kHasUnicodeTable)) return Failed(error, "the font has no Unicode table");
  std::size_t at = glyphEnd;
  for (int g = 0; g < f.glyphCount; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at >= d.size()) return Failed(error, "truncated PSF2 Unicode table");
      uint8_t c = d[at];
      // FFh and FEh never occur in UTF-8, so both can be tested before decoding.
      if (c == 0xFF) {
        ++at;
        break;
      }
      if (c == 0xFE) {
        ++at;
        inSequence = true;
        continue;
      }
      // Runs inside a sequence too, because this call is what moves at past the character.
      long u = cp437::DecodeUtf8(reinterpret_cast<const char*>(d.data()), d.size(), at);
      if (u < 0) return Failed(error, "bad UTF-8 in the PSF2 Unicode table");
      if (!inSequence) f.glyphOf.emplace(char32_t(u), g);
    }
  }
  return f;
}

}  // namespace

std::optional<Font> Parse(const std::vector<uint8_t>& data, std::string& error) {
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) return ParsePsf1(data, error);
  if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
      data[3] == 0x86)
    return ParsePsf2(data, error);
  return Failed(error, "not a PSF font");
}

// Tries the candidates in order and takes the first one mapped: without 25BAh but with 25B6h on
// glyph 3, code 10h gives {3, 25B6h}.
Choice ChooseGlyph(const Font& font, unsigned char code) {
  const char32_t wanted = cp437::GlyphUnicode(code);
  std::vector<char32_t> candidates{wanted};
  if (wanted == 0x25BA) candidates.insert(candidates.end(), {0x25B6, 0x25B8});  // ►: ▶ ▸
  if (wanted == 0x25C4) candidates.insert(candidates.end(), {0x25C0, 0x25C2});  // ◄: ◀ ◂
  // Goes in before the replacement characters, so a font with a space never shows code 0 as a
  // visible mark.
  if (code == 0) candidates.push_back(U' ');
  candidates.insert(candidates.end(), {0xFFFD, U'?'});
  for (char32_t u : candidates) {
    auto it = font.glyphOf.find(u);
    if (it != font.glyphOf.end() && it->second < font.glyphCount) return {it->second, u};
  }
  return {-1, wanted};
}

}  // namespace font::psf
