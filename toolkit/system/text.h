// Counted texts: at most 255 characters of code page 437 with a declared capacity that
// cuts longer values on assignment.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace tk {

class CountedString {
 public:
  static constexpr int kMaxCapacity = 255;

  CountedString() = default;
  explicit CountedString(std::string_view text, uint8_t capacity = kMaxCapacity)
      : cap_(capacity) {
    Assign(text);
  }
  // A copy keeps the source's capacity; assignment keeps the target's and cuts.
  CountedString(const CountedString& o) : cap_(o.cap_) { Assign(o.view()); }
  CountedString& operator=(const CountedString& o) {
    if (this != &o) Assign(o.view());
    return *this;
  }
  CountedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  void Assign(std::string_view text) {
    len_ = uint8_t(text.size() < cap_ ? text.size() : cap_);
    if (len_) std::memmove(chars_, text.data(), len_);
  }
  void Append(std::string_view text) {
    size_t room = cap_ - len_;
    size_t n = text.size() < room ? text.size() : room;
    if (n) std::memmove(chars_ + len_, text.data(), n);
    len_ = uint8_t(len_ + n);
  }
  void Append(char c) { Append(std::string_view(&c, 1)); }
  // Grows with blanks or cuts; never beyond the capacity.
  void SetLength(size_t n) {
    if (n > cap_) n = cap_;
    for (size_t i = len_; i < n; ++i) chars_[i] = ' ';
    len_ = uint8_t(n);
  }
  void Clear() { len_ = 0; }

  uint8_t capacity() const { return cap_; }
  size_t size() const { return len_; }
  size_t length() const { return len_; }
  bool empty() const { return len_ == 0; }
  unsigned char operator[](size_t i) const { return static_cast<unsigned char>(chars_[i]); }
  char& at(size_t i) { return chars_[i]; }
  const char* data() const { return chars_; }
  char* data() { return chars_; }
  std::string_view view() const { return {chars_, len_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  std::string utf8() const;

  friend bool operator==(const CountedString& a, const CountedString& b) {
    return a.view() == b.view();
  }
  friend bool operator==(const CountedString& a, std::string_view b) { return a.view() == b; }

 private:
  uint8_t cap_ = kMaxCapacity;
  uint8_t len_ = 0;
  char chars_[kMaxCapacity] = {};
};

// A counted text of a fixed capacity.
template <uint8_t Cap>
class Text : public CountedString {
 public:
  Text() : CountedString({}, Cap) {}
  Text(std::string_view text) : CountedString(text, Cap) {}
  Text(const CountedString& o) : CountedString(o.view(), Cap) {}
  Text(const Text& o) : CountedString(o.view(), Cap) {}
  Text& operator=(const Text& o) { Assign(o.view()); return *this; }
  Text& operator=(std::string_view t) { Assign(t); return *this; }
  Text& operator=(const CountedString& o) { Assign(o.view()); return *this; }
};

using Str = Text<255>;

// Appends blanks up to n characters, then sets the length to n (a longer text is cut).
void PadTo(CountedString& text, size_t n);
// a-z become A-Z; every other byte, accented letters included, stays.
void UpperCase(CountedString& text);
std::string UpperCase(std::string_view text);
// For showing a name in capitals when the class asks for accents (--accents): a-z, and the
// accented letters to the capital code page 437 has (é → É, ç → Ç, ä → Ä) or else to
// the plain capital (è ê ë → E, à â → A, î ï → I, ô → O, ù û → U), as French capitals
// may drop their accents.
void UpperCaseAccented(CountedString& text);
// Decimal text, right-aligned with blanks in `width` characters when shorter.
Str IntToText(int32_t value, int width = 0);

struct TextMeasure {
  int lines;    // 1 + the number of carriage returns (13)
  int longest;  // most characters between two carriage returns (or the ends)
};
TextMeasure MeasureText(std::string_view text);

}  // namespace tk
