#include "platform/text/encoding.h"

#include "platform/text/cp437.h"

namespace cp437 {
namespace {

constexpr char16_t kWindows80[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// The French small accented letters of Windows-1252 (à â ç è é ê ë î ï ô ù û ü): in code
// page 437 they are Greek letters and mathematical signs, which no French text holds.
bool IsWindowsLetter(unsigned char c) {
  switch (c) {
    case 0xE0: case 0xE2: case 0xE7: case 0xE8: case 0xE9: case 0xEA: case 0xEB:
    case 0xEE: case 0xEF: case 0xF4: case 0xF9: case 0xFB: case 0xFC: return true;
    default: return false;
  }
}

// Letters of code page 437 (ü é â ä ç ê ë è ì Ä Å É ÿ Ü) that are rare signs or undefined
// in Windows-1252; the bytes its French text does use (€ … Œ ‘ ’ “ ” • – — œ) are left out.
bool IsDosLetter(unsigned char c) {
  switch (c) {
    case 0x81: case 0x82: case 0x83: case 0x84: case 0x87: case 0x88: case 0x89: case 0x8A:
    case 0x8D: case 0x8E: case 0x8F: case 0x90: case 0x98: case 0x9A: return true;
    default: return false;
  }
}

std::size_t Utf8Length(unsigned char c) {
  return (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
}

}  // namespace

std::string_view EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return "UTF-8";
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: return "UTF-16";
    case Encoding::Windows1252: return "Windows-1252 (ou ISO-8859-1)";
    case Encoding::Cp437: break;
  }
  return "page de codes 437 (DOS)";
}

Encoding ByteOrderMark(std::string_view start, std::size_t* length) {
  auto at = [&](std::size_t i) { return i < start.size() ? static_cast<unsigned char>(start[i]) : 0; };
  std::size_t n = 0;
  Encoding e = Encoding::Cp437;
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) e = Encoding::Utf8, n = 3;
  else if (at(0) == 0xFF && at(1) == 0xFE) e = Encoding::Utf16Le, n = 2;
  else if (at(0) == 0xFE && at(1) == 0xFF) e = Encoding::Utf16Be, n = 2;
  if (length) *length = n;
  return e;
}

char32_t FromWindows1252(unsigned char c) {
  return c >= 0x80 && c < 0xA0 ? char32_t(kWindows80[c - 0x80]) : char32_t(c);
}

void EncodingScan::Add(std::string_view bytes) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (size_ < sizeof start_) start_[size_] = ch;
    if (c == 0) ++zeros_[size_ % 2];
    ++size_;
    if (c < 0x80 && pendingNeed_ == 0) continue;
    windowsLetters_ = windowsLetters_ || IsWindowsLetter(c);
    dosLetters_ = dosLetters_ || IsDosLetter(c);
    if (!valid_) continue;
    if (pendingNeed_ == 0) {
      pendingNeed_ = Utf8Length(c);
      if (pendingNeed_ == 0) {
        valid_ = false;
        continue;
      }
      pendingLength_ = 0;
    }
    pending_[pendingLength_++] = ch;
    if (pendingLength_ < pendingNeed_) continue;
    std::size_t i = 0;
    if (DecodeUtf8(pending_, pendingLength_, i) < 0) valid_ = false;
    nonAscii_ = true;
    pendingNeed_ = 0;
  }
}

Encoding EncodingScan::Result() const {
  const Encoding mark = ByteOrderMark(std::string_view(start_, size_ < 3 ? std::size_t(size_) : 3));
  if (mark == Encoding::Utf16Le || mark == Encoding::Utf16Be) return mark;
  // A sequence cut by the end of the file is not UTF-8.
  if (valid_ && pendingNeed_ == 0 && (nonAscii_ || mark == Encoding::Utf8)) return Encoding::Utf8;
  if (windowsLetters_ && !dosLetters_ && !LooksLikeUtf16()) return Encoding::Windows1252;
  return Encoding::Cp437;
}

bool EncodingScan::LooksLikeUtf16() const {
  // ASCII text in UTF-16 has a zero in one of every two places.
  const std::uint64_t half = size_ / 2;
  return half >= 2 && (zeros_[0] * 2 > half || zeros_[1] * 2 > half);
}

Encoding DetectEncoding(std::string_view bytes) {
  EncodingScan scan;
  scan.Add(bytes);
  return scan.Result();
}

std::string Decode(std::string_view bytes, Encoding encoding, std::u32string* lost) {
  switch (encoding) {
    case Encoding::Utf8: return FromUtf8(bytes, lost);
    case Encoding::Cp437: return std::string(bytes);
    case Encoding::Windows1252: {
      std::string out;
      out.reserve(bytes.size());
      for (char ch : bytes) {
        const char32_t u = FromWindows1252(static_cast<unsigned char>(ch));
        const int c = u == 0xFFFD ? -1 : FromUnicode(u);
        if (c < 0 && lost) lost->push_back(u);
        out.push_back(c < 0 ? '?' : static_cast<char>(c));
      }
      return out;
    }
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      const bool little = encoding == Encoding::Utf16Le;
      std::string utf8;
      char32_t high = 0;
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t unit = little ? char32_t(a | b << 8) : char32_t(a << 8 | b);
        if (unit >= 0xD800 && unit < 0xDC00) {
          if (high) AppendUtf8(utf8, 0xFFFD);
          high = unit;
          continue;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
          AppendUtf8(utf8, high ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD);
          high = 0;
          continue;
        }
        if (high) AppendUtf8(utf8, 0xFFFD);
        high = 0;
        AppendUtf8(utf8, unit);
      }
      if (high) AppendUtf8(utf8, 0xFFFD);
      return FromUtf8(utf8, lost);
    }
  }
  return std::string(bytes);
}

}  // namespace cp437
