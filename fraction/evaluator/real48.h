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
// The six bytes are held in a 64-bit word, byte 0 lowest, the top two bytes 0, so that a
// value travels in one register (a six-byte object is copied through memory in pieces at
// every call, and reading it back stalls). bytes() and FromBytes give the layout; on a
// little-endian machine the object's first six bytes are it.
//
// Every six-byte real is exactly a double, so conversion to double is exact and a double
// that is a six-byte real converts back unchanged. Every operation below gives the exact
// result rounded to nearest (ties to even) in this format: results of exact integer
// arithmetic that fit in 40 bits stay exact. A zero result is always stored as six zero
// bytes (there is no negative zero).
//
// The operations here are the plain primitives: they report a fault in their result and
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

  static constexpr Real48 FromBytes(const Bytes& b) {
    return FromPacked(uint64_t(b[0]) | uint64_t(b[1]) << 8 | uint64_t(b[2]) << 16 |
                      uint64_t(b[3]) << 24 | uint64_t(b[4]) << 32 | uint64_t(b[5]) << 40);
  }
  constexpr Bytes bytes() const {
    uint64_t v = Packed();
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24), uint8_t(v >> 32),
            uint8_t(v >> 40)};
  }

  // The six bytes as the low 48 bits of an integer (byte 0 lowest), and back.
  constexpr uint64_t Packed() const { return bits_; }
  static constexpr Real48 FromPacked(uint64_t v) {
    Real48 r;
    r.bits_ = v & ((uint64_t(1) << 48) - 1);
    return r;
  }

  // Exact.
  constexpr double ToDouble() const {
    uint64_t v = Packed();
    uint64_t e = v & 0xFF;
    if (e == 0) return 0.0;
    uint64_t fraction = (v >> 8) & ((uint64_t(1) << 39) - 1);
    uint64_t sign = (v >> 47) & 1;
    return std::bit_cast<double>(sign << 63 | (e - 129 + 1023) << 52 | fraction << 13);
  }
  // Exact: every 32-bit integer fits.
  static constexpr Real48 FromInt(int32_t value);
  // pre: x is a six-byte real (0 included). Exact.
  static constexpr Real48 FromExactDouble(double x);

  constexpr bool IsZero() const { return (bits_ & 0xFF) == 0; }
  constexpr bool IsNegative() const { return !IsZero() && (bits_ >> 47) != 0; }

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
  uint64_t bits_ = 0;  // the six bytes, byte 0 lowest; invariant: bits 48-63 are 0
};

// A value and the fault met computing it (kNoFault when none). When fault is not kNoFault
// the value is 0.
struct Outcome {
  Real48 value;
  uint16_t fault = kNoFault;
};

// The same in the double domain: value is a six-byte real held as a double (exactly). The
// arithmetic works on these and converts at its ends.
struct Rounded {
  double value = 0;
  uint16_t fault = kNoFault;
};

// An exact value rounded to the format. hi is the value rounded to a double; lo is the
// exact value minus hi, or any number of the same sign (only its sign counts: it settles
// ties), 0 when hi is exact. Above the largest magnitude: kOverflow; below the smallest:
// 0 with kUnderflow; not a number: kInvalidOperation.
constexpr Rounded RoundToGrid(double hi, double lo = 0.0) {
  if (hi != hi) return {0, kInvalidOperation};
  if (hi == 0.0) return {};
  uint64_t bits = std::bit_cast<uint64_t>(hi);
  uint64_t sign = bits & uint64_t(1) << 63;
  uint64_t mag = bits ^ sign;
  if ((mag >> 52) == 0x7FF) return {0, kOverflow};
  // The 13 low bits of the double's fraction do not fit; round on them.
  constexpr uint64_t kDropped = (uint64_t(1) << 13) - 1, kHalf = uint64_t(1) << 12;
  uint64_t dropped = mag & kDropped;
  mag -= dropped;
  double beyond = sign ? -lo : lo;  // what the exact magnitude has beyond |hi|
  bool odd = mag & (kDropped + 1);
  if (dropped > kHalf || (dropped == kHalf && (beyond > 0 || (beyond == 0 && odd))))
    mag += kDropped + 1;  // a carry out of the fraction moves into the exponent
  int e = int(mag >> 52) - 1023 + 129;
  if (e > 255) return {0, kOverflow};
  if (e < 1) return {0, kUnderflow};
  return {std::bit_cast<double>(sign | mag), kNoFault};
}

constexpr Real48 Real48::FromExactDouble(double x) {
  if (x == 0) return {};
  uint64_t bits = std::bit_cast<uint64_t>(x);
  uint64_t e = ((bits >> 52) & 0x7FF) - 1023 + 129;
  uint64_t fraction = (bits >> 13) & ((uint64_t(1) << 39) - 1);
  return FromPacked((bits >> 63) << 47 | fraction << 8 | e);
}

constexpr Outcome ToOutcome(const Rounded& r) {
  return {Real48::FromExactDouble(r.value), r.fault};
}

constexpr Outcome RoundToFormat(double hi, double lo = 0.0) {
  return ToOutcome(RoundToGrid(hi, lo));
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
  return Real48::FromPacked(x.Packed() ^ uint64_t(1) << 47);
}
// The sign cleared. Never faults.
constexpr Real48 Absolute(Real48 x) {
  if (x.IsZero()) return kZero;
  return Real48::FromPacked(x.Packed() & ~(uint64_t(1) << 47));
}

// The primitives, on six-byte reals held as doubles; each gives the exact result rounded
// once. Faults: kOverflow beyond the largest magnitude (results below the smallest are 0
// with kUnderflow); Divide by 0: kDivisionByZero; SquareRoot of x < 0 and NaturalLog of
// x <= 0: kInvalidOperation; RoundToWhole (halves away from zero) of a value that does not
// fit a signed 32-bit integer: kInvalidOperation.
namespace grid {
Rounded Add(double x, double y);
Rounded Subtract(double x, double y);
Rounded Multiply(double x, double y);
Rounded Divide(double x, double y);
Rounded SquareRoot(double x);
Rounded NaturalLog(double x);
Rounded Exponential(double x);
Rounded Sine(double x);
Rounded Cosine(double x);
Rounded ArcTangent(double x);
Rounded RoundToWhole(double x);
}  // namespace grid

// The same primitives on six-byte reals.
inline Outcome Add(Real48 x, Real48 y) {
  return ToOutcome(grid::Add(x.ToDouble(), y.ToDouble()));
}
inline Outcome Subtract(Real48 x, Real48 y) {
  return ToOutcome(grid::Subtract(x.ToDouble(), y.ToDouble()));
}
inline Outcome Multiply(Real48 x, Real48 y) {
  return ToOutcome(grid::Multiply(x.ToDouble(), y.ToDouble()));
}
inline Outcome Divide(Real48 x, Real48 y) {
  return ToOutcome(grid::Divide(x.ToDouble(), y.ToDouble()));
}
inline Outcome Square(Real48 x) { return Multiply(x, x); }
inline Outcome SquareRoot(Real48 x) { return ToOutcome(grid::SquareRoot(x.ToDouble())); }
inline Outcome NaturalLog(Real48 x) { return ToOutcome(grid::NaturalLog(x.ToDouble())); }
inline Outcome Exponential(Real48 x) { return ToOutcome(grid::Exponential(x.ToDouble())); }
inline Outcome Sine(Real48 x) { return ToOutcome(grid::Sine(x.ToDouble())); }
inline Outcome Cosine(Real48 x) { return ToOutcome(grid::Cosine(x.ToDouble())); }
inline Outcome ArcTangent(Real48 x) { return ToOutcome(grid::ArcTangent(x.ToDouble())); }
inline Outcome RoundToWhole(Real48 x) { return ToOutcome(grid::RoundToWhole(x.ToDouble())); }
// Whole part, toward zero. Never faults.
Real48 Truncate(Real48 x);
// The largest whole number not greater than x. Never faults.
Real48 Floor(Real48 x);

}  // namespace eval
