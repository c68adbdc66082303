// Code page 437: the byte encoding of every text inside the suite.
// Texts leave the program (standard output, dumps, saved files) in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// Unicode of the high half (80h-FFh).
inline constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Pictures shown by the glyphs of the control characters 01h-1Fh and 7Fh.
inline constexpr char16_t kControlGlyphs[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
inline constexpr char16_t kDeleteGlyph = 0x2302;

// Unicode of a byte taken as text (control characters stay themselves).
constexpr char32_t ToUnicode(unsigned char c) {
  return c < 0x80 ? char32_t(c) : char32_t(kHigh[c - 0x80]);
}

// Unicode of the picture the font shows for a byte.
constexpr char32_t GlyphUnicode(unsigned char c) {
  if (c < 0x20) return kControlGlyphs[c];
  if (c == 0x7F) return kDeleteGlyph;
  return ToUnicode(c);
}

// The byte for a code point, or -1 when code page 437 has none.
constexpr int FromUnicode(char32_t u) {
  if (u < 0x80) return int(u);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns -1 (and advances one byte) when
// the bytes there are not valid UTF-8.
constexpr long DecodeUtf8(const char* s, std::size_t n, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t u;
  if (c < 0x80) { ++i; return c; }
  if ((c & 0xE0) == 0xC0) { extra = 1; u = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; u = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; u = c & 0x07; }
  else { ++i; return -1; }
  if (i + extra >= n) { ++i; return -1; }
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) { ++i; return -1; }
    u = (u << 6) | (d & 0x3F);
  }
  const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (u < kMin[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) { ++i; return -1; }
  i += extra + 1;
  return long(u);
}

// True when the bytes are valid UTF-8 and hold at least one non-ASCII character: such text
// files are read as UTF-8, all others as code page 437.
bool LooksLikeUtf8(std::string_view bytes);

// UTF-8 to code page 437; characters that it lacks become '?' (and are added to `lost`,
// when given; bytes that are not UTF-8 as U+FFFD).
std::string FromUtf8(std::string_view utf8, std::u32string* lost = nullptr);
// Code page 437 to UTF-8.
std::string ToUtf8(std::string_view text);
// Code page 437 to UTF-8 as the screen shows it: control characters as the pictures of
// their glyphs, the empty glyph 00h as a blank.
std::string GlyphsToUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t u);
// A file's text in code page 437, whichever encoding it was written in (encoding.h).
std::string FromFileBytes(std::string_view bytes);

// Compile-time conversion of UTF-8 literals: "Vérifier"_cp is a string_view of code
// page 437 bytes in static storage. A character that code page 437 lacks does not compile.
template <std::size_t N>
struct Utf8Literal {
  char s[N];
  consteval Utf8Literal(const char (&a)[N]) {
    for (std::size_t i = 0; i < N; ++i) s[i] = a[i];
  }
};

namespace detail {
template <std::size_t N>
struct Bytes {
  char data[N + 1] = {};
  std::size_t size = 0;
};
consteval std::size_t EncodedLength(const char* s, std::size_t n) {
  std::size_t i = 0, out = 0;
  while (i < n) {
    long u = DecodeUtf8(s, n, i);
    if (u < 0 || FromUnicode(char32_t(u)) < 0) throw "character outside code page 437";
    ++out;
  }
  return out;
}
template <Utf8Literal L>
consteval auto Encode() {
  constexpr std::size_t n = sizeof(L.s) - 1;
  Bytes<EncodedLength(L.s, n)> out{};
  std::size_t i = 0;
  while (i < n) {
    long u = DecodeUtf8(L.s, n, i);
    out.data[out.size++] = static_cast<char>(FromUnicode(char32_t(u)));
  }
  return out;
}
template <Utf8Literal L>
struct Holder {
  static constexpr auto value = Encode<L>();
};
}  // namespace detail

}  // namespace cp437

template <cp437::Utf8Literal L>
constexpr std::string_view operator""_cp() {
  return {cp437::detail::Holder<L>::value.data, cp437::detail::Holder<L>::value.size};
}
