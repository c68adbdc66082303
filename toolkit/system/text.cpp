/*
 * Pads, upper-cases, formats and measures code page 437 texts, leaving it to CountedString to cut
 * at the capacity.
 */
#include "toolkit/system/text.h"

#include <cstdio>

#include "platform/text/cp437.h"

namespace tk {

std::string CountedString::utf8() const { return cp437::ToUtf8(view()); }

void PadTo(CountedString& text, size_t n) { text.SetLength(n); }

void UpperCase(CountedString& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text.at(i) = char(text[i] - 'a' + 'A');
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

Str IntToText(int32_t value, int width) {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(value));
  // The limit comes before the padding so that the digits keep their room. With -12 and a width of
  // 300, blanks would otherwise fill all 255 places and the number would be cut away.
  if (width > CountedString::kMaxCapacity) width = CountedString::kMaxCapacity;
  Str text;
  if (width > n) text.SetLength(size_t(width - n));
  text.Append(std::string_view(digits, size_t(n)));
  return text;
}

TextMeasure MeasureText(std::string_view text) {
  TextMeasure m{1, 0};
  int run = 0;
  for (char c : text) {
    // A return at the very end still opens a line, so "abc\r" gives 2 lines and a longest of 3.
    if (c == 13) {
      ++m.lines;
      run = 0;
    } else if (++run > m.longest) {
      m.longest = run;
    }
  }
  return m;
}

}  // namespace tk
