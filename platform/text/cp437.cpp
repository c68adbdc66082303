#include "platform/text/cp437.h"

#include "platform/text/encoding.h"

namespace cp437 {

// One bad sequence decides against UTF-8. Plain ASCII and empty text answer false too, which costs
// nothing: ASCII bytes are the same in both encodings.
bool LooksLikeUtf8(std::string_view bytes) {
  bool nonAscii = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    long u = DecodeUtf8(bytes.data(), bytes.size(), i);
    if (u < 0) return false;
    if (u >= 0x80) nonAscii = true;
  }
  return nonAscii;
}

std::string FromUtf8(std::string_view utf8, std::u32string* lost) {
  std::string out;
  // Enough for any input, since each step reads at least one byte and writes exactly one.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    long u = DecodeUtf8(utf8.data(), utf8.size(), i);
    int c = u < 0 ? -1 : FromUnicode(char32_t(u));
    if (c < 0 && lost) lost->push_back(u < 0 ? char32_t(0xFFFD) : char32_t(u));
    out.push_back(c < 0 ? '?' : static_cast<char>(c));
  }
  return out;
}

// The lead byte tells the length and each later byte carries six bits: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  // Only a starting size; characters from 80h up take two or three bytes.
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) AppendUtf8(out, ToUnicode(c));
  return out;
}

std::string GlyphsToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) AppendUtf8(out, c == 0 ? char32_t(' ') : GlyphUnicode(c));
  return out;
}

std::string FromFileBytes(std::string_view bytes) {
  std::size_t mark = 0;
  const Encoding encoding = DetectEncoding(bytes);
  if (ByteOrderMark(bytes, &mark) != encoding) mark = 0;
  return Decode(bytes.substr(mark), encoding);
}

}  // namespace cp437
