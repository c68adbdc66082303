#include "fraction/evaluator/decimal.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <vector>

namespace eval {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct DecimalText {
  std::string_view whole, fraction;  // the digits before and after the point
  long exponent = 0;                 // the written exponent, saturated far beyond any use
};

// pre: none. Answers false when the text is not a number as DecimalToReal accepts it.
bool Split(std::string_view text, DecimalText& out) {
  size_t i = 0, n = text.size();
  while (i < n && IsDigit(text[i])) ++i;
  if (i == 0) return false;
  out.whole = text.substr(0, i);
  if (i < n && text[i] == '.') {
    size_t start = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    out.fraction = text.substr(start, i - start);
  }
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t start = i;
    constexpr long kSaturated = 1000000;
    for (; i < n && IsDigit(text[i]); ++i)
      if (out.exponent < kSaturated) out.exponent = out.exponent * 10 + (text[i] - '0');
    if (i == start) return false;
    if (negative) out.exponent = -out.exponent;
  }
  return i == n;
}

// Power of ten of the first significant digit; only meaningful when there is one.
long LeadingPower(const DecimalText& d) {
  for (size_t j = 0; j < d.whole.size(); ++j)
    if (d.whole[j] != '0') return long(d.whole.size() - j - 1) + d.exponent;
  for (size_t j = 0; j < d.fraction.size(); ++j)
    if (d.fraction[j] != '0') return -long(j + 1) + d.exponent;
  return 0;
}

// Unsigned big integer, least significant word first; just enough to compare exactly.
class Big {
 public:
  explicit Big(uint64_t v) : w_{uint32_t(v), uint32_t(v >> 32)} {}
  void MultiplyAdd(uint32_t m, uint32_t a) {
    uint64_t carry = a;
    for (auto& w : w_) {
      uint64_t t = uint64_t(w) * m + carry;
      w = uint32_t(t);
      carry = t >> 32;
    }
    if (carry) w_.push_back(uint32_t(carry));
  }
  void MultiplyPower(uint32_t base, long count) {
    for (long i = 0; i < count; ++i) MultiplyAdd(base, 0);
  }
  friend int Compare(Big a, Big b) {
    a.Trim();
    b.Trim();
    if (a.w_.size() != b.w_.size()) return a.w_.size() < b.w_.size() ? -1 : 1;
    for (size_t i = a.w_.size(); i-- > 0;)
      if (a.w_[i] != b.w_[i]) return a.w_[i] < b.w_[i] ? -1 : 1;
    return 0;
  }

 private:
  void Trim() {
    while (w_.size() > 1 && w_.back() == 0) w_.pop_back();
  }
  std::vector<uint32_t> w_;
};

// Sign of (the decimal value - x), computed exactly; x is a positive normal double.
int CompareExactly(const DecimalText& d, double x) {
  Big decimal(0);
  for (char c : d.whole) decimal.MultiplyAdd(10, uint32_t(c - '0'));
  for (char c : d.fraction) decimal.MultiplyAdd(10, uint32_t(c - '0'));
  long power10 = d.exponent - long(d.fraction.size());
  uint64_t bits = std::bit_cast<uint64_t>(x);
  Big binary((bits & ((uint64_t(1) << 52) - 1)) | uint64_t(1) << 52);
  long power2 = long(bits >> 52) - 1075;
  if (power10 >= 0) decimal.MultiplyPower(10, power10);
  else binary.MultiplyPower(10, -power10);
  if (power2 >= 0) binary.MultiplyPower(2, power2);
  else decimal.MultiplyPower(2, -power2);
  return Compare(decimal, binary);
}

}  // namespace

Outcome DecimalToReal(std::string_view text) {
  DecimalText d;
  if (!Split(text, d)) return {{}, kInvalidFormat};
  // The common case: a whole number of up to 12 digits is below 2^40, hence exact.
  if (text.size() <= 12 && d.whole.size() == text.size()) {
    uint64_t n = 0;
    for (char c : text) n = n * 10 + uint64_t(c - '0');
    return RoundToFormat(double(n));
  }
  double x = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
  if (ec == std::errc::result_out_of_range)
    return LeadingPower(d) > 0 ? Outcome{{}, kOverflow} : Outcome{};
  if (ec != std::errc() || end != text.data() + text.size()) return {{}, kInvalidFormat};
  // x is the nearest double; rounding it again is right except when it lies exactly
  // halfway between two six-byte reals, where the exact decimal decides.
  double beyond = 0;
  uint64_t bits = std::bit_cast<uint64_t>(x);
  if (x > 0 && (bits >> 52) != 0 && (bits & 0x1FFF) == 0x1000) beyond = CompareExactly(d, x);
  Outcome r = RoundToFormat(x, beyond);
  if (r.fault == kUnderflow) return {};
  return r;
}

}  // namespace eval
