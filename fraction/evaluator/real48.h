// The six-byte real: the number format of the expression evaluator and of the fractions
// answer check.
//
// Layout (6 bytes, little-endian):
//   byte 0            exponent e, biased by 129; e = 0 means 0 whatever the other bytes hold
//   bytes 1-4, and    fraction f, 39 bits, byte 1 least significant
//   bits 0-6 of byte 5
//   bit 7 of byte 5   sign, 1 for negative
// value = (-1)^sign * 2^(e - 129) * (1 + f / 2^39)
//
// Every six-byte real is exactly a double, so conversion to double is exact and a double
// that is a six-byte real converts back unchanged. Every operation below gives the exact
// result rounded to nearest (ties to even) in this format: results of exact integer
// arithmetic that fit in 40 bits stay exact. A zero result is always stored as six zero
// bytes (there is no negative zero).
//
// The operations here are the plain primitives: they report a fault in their Outcome and
// touch no global state. The evaluator calls them through the guard (guard.h).
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstdint>

namespace eval {

// Fault codes, the run-time error numbers of the six-byte real library.
enum Fault : uint16_t {
  kNoFault = 0,
  kInvalidFormat = 106,
  kDivisionByZero = 200,
  kOverflow = 205,
  kUnderflow = 206,  // only ever reported with a result of 0
  kInvalidOperation = 207,
};

class Real48 {
 public:
  using Bytes = std::array<uint8_t, 6>;

  constexpr Real48() = default;  // 0

  static constexpr Real48 FromBytes(const Bytes& bytes) {
    Real48 r;
    r.b_ = bytes;
    return r;
  }
  constexpr const Bytes& bytes() const { return b_; }

  // Exact.
  constexpr double ToDouble() const {
    if (b_[0] == 0) return 0.0;
    uint64_t bits = (uint64_t(b_[0]) - 129 + 1023) << 52 | Fraction() << 13;
    if (b_[5] & 0x80) bits |= uint64_t(1) << 63;
    return std::bit_cast<double>(bits);
  }
  // Exact: every 32-bit integer fits.
  static constexpr Real48 FromInt(int32_t value);

  constexpr bool IsZero() const { return b_[0] == 0; }
  constexpr bool IsNegative() const { return b_[0] != 0 && (b_[5] & 0x80); }

  // Comparisons by value: every representation with exponent 0 is the same 0.
  friend constexpr bool operator==(const Real48& a, const Real48& b) {
    return a.ToDouble() == b.ToDouble();
  }
  friend constexpr std::weak_ordering operator<=>(const Real48& a, const Real48& b) {
    double x = a.ToDouble(), y = b.ToDouble();
    return x < y ? std::weak_ordering::less
                 : x > y ? std::weak_ordering::greater : std::weak_ordering::equivalent;
  }

 private:
  constexpr uint64_t Fraction() const {
    uint64_t f = 0;
    for (int i = 5; i >= 1; --i) f = f << 8 | b_[i];
    return f & ((uint64_t(1) << 39) - 1);
  }

  Bytes b_{};
};

// A value and the fault met computing it (kNoFault when none). When fault is not kNoFault
// the value is 0.
struct Outcome {
  Real48 value;
  uint16_t fault = kNoFault;
};

// An exact value rounded to the format. hi is the value rounded to a double; lo is the
// exact value minus hi, or any number of the same sign (only its sign counts: it settles
// ties), 0 when hi is exact. Above the largest magnitude: kOverflow; below the smallest:
// 0 with kUnderflow; not a number: kInvalidOperation.
constexpr Outcome RoundToFormat(double hi, double lo = 0.0) {
  if (hi != hi) return {{}, kInvalidOperation};
  if (hi == 0.0) return {};
  uint64_t bits = std::bit_cast<uint64_t>(hi);
  bool negative = bits >> 63;
  uint64_t mag = bits & ~(uint64_t(1) << 63);
  if ((mag >> 52) == 0x7FF) return {{}, kOverflow};
  // The 13 low bits of the double's fraction do not fit; round on them.
  constexpr uint64_t kDropped = (uint64_t(1) << 13) - 1, kHalf = uint64_t(1) << 12;
  uint64_t dropped = mag & kDropped;
  mag -= dropped;
  double beyond = negative ? -lo : lo;  // what the exact magnitude has beyond |hi|
  bool odd = mag & (kDropped + 1);
  if (dropped > kHalf || (dropped == kHalf && (beyond > 0 || (beyond == 0 && odd))))
    mag += kDropped + 1;  // a carry out of the fraction moves into the exponent
  int e = int(mag >> 52) - 1023 + 129;
  if (e > 255) return {{}, kOverflow};
  if (e < 1) return {{}, kUnderflow};
  uint64_t f = (mag >> 13) & ((uint64_t(1) << 39) - 1);
  Real48::Bytes b{uint8_t(e)};
  for (int i = 1; i <= 5; ++i) b[i] = uint8_t(f >> (8 * (i - 1)));
  if (negative) b[5] |= 0x80;
  return {Real48::FromBytes(b), kNoFault};
}

constexpr Real48 Real48::FromInt(int32_t value) { return RoundToFormat(double(value)).value; }

// A double rounded to the format (exact when it is a six-byte real).
constexpr Outcome FromDouble(double x) { return RoundToFormat(x); }

inline constexpr Real48 kZero{};
inline constexpr Real48 kOne = Real48::FromInt(1);
// The largest magnitude, 2^126 * (2 - 2^-39), about 1.7E38.
inline constexpr Real48 kLargest = Real48::FromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
// The smallest magnitude, 2^-128, about 2.9E-39.
inline constexpr Real48 kSmallest = Real48::FromBytes({0x01, 0, 0, 0, 0, 0});

// The sign inverted; 0 stays 0. Never faults.
constexpr Real48 Negate(Real48 x) {
  if (x.IsZero()) return kZero;
  Real48::Bytes b = x.bytes();
  b[5] ^= 0x80;
  return Real48::FromBytes(b);
}
// The sign cleared. Never faults.
constexpr Real48 Absolute(Real48 x) {
  if (x.IsZero()) return kZero;
  Real48::Bytes b = x.bytes();
  b[5] &= 0x7F;
  return Real48::FromBytes(b);
}

// The primitives. Faults: kOverflow beyond the largest magnitude (results below the
// smallest are 0 with kUnderflow); Divide by 0: kDivisionByZero; SquareRoot of x < 0 and
// NaturalLog of x <= 0: kInvalidOperation.
Outcome Add(Real48 x, Real48 y);
Outcome Subtract(Real48 x, Real48 y);
Outcome Multiply(Real48 x, Real48 y);
Outcome Divide(Real48 x, Real48 y);
Outcome Square(Real48 x);
Outcome SquareRoot(Real48 x);
Outcome NaturalLog(Real48 x);
Outcome Exponential(Real48 x);
Outcome Sine(Real48 x);
Outcome Cosine(Real48 x);
Outcome ArcTangent(Real48 x);
// The nearest whole number, halves away from zero; kInvalidOperation when it does not fit
// a signed 32-bit integer.
Outcome RoundToWhole(Real48 x);
// Whole part, toward zero. Never faults.
Real48 Truncate(Real48 x);
// The largest whole number not greater than x. Never faults.
Real48 Floor(Real48 x);

}  // namespace eval
