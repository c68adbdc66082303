#include "platform/text/cp437.h"

namespace cp437 {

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

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    long u = DecodeUtf8(utf8.data(), utf8.size(), i);
    int c = u < 0 ? -1 : FromUnicode(char32_t(u));
    out.push_back(c < 0 ? '?' : static_cast<char>(c));
  }
  return out;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    char32_t u = ToUnicode(c);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

std::string FromFileBytes(std::string_view bytes) {
  return LooksLikeUtf8(bytes) ? FromUtf8(bytes) : std::string(bytes);
}

}  // namespace cp437
