// The six-byte real: layout, conversions, rounding, range, and the four operations and
// the square root checked against an independent integer reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "fraction/evaluator/real48.h"
#include "fraction/evaluator/tests/test_support.h"

namespace {

using eval::Outcome;
using eval::Real48;
using eval_test::R;

// Byte 0 is the exponent plus 129, bytes 1 to 5 hold the 39 fraction bits from the lowest up, and
// the top bit of byte 5 is the sign. The leading 1 is not stored: 3 is 2^1 * 1.1b, so byte 0 is
// 130 and the first fraction bit shows as 0x40.
TEST(Real48Layout, BytesOfKnownValues) {
  struct Case {
    double value;
    Real48::Bytes bytes;
  } cases[] = {
      {1, {129, 0, 0, 0, 0, 0x00}},
      {0.5, {128, 0, 0, 0, 0, 0x00}},
      {10, {132, 0, 0, 0, 0, 0x20}},   // 2^3 * 1.01b
      {100, {135, 0, 0, 0, 0, 0x48}},  // 2^6 * 1.1001b
      {-1, {129, 0, 0, 0, 0, 0x80}},
      {3, {130, 0, 0, 0, 0, 0x40}},
      {0, {0, 0, 0, 0, 0, 0}},
      {1 + 0x1p-39, {129, 1, 0, 0, 0, 0}},  // the last fraction bit is bit 0 of byte 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(R(c.value).bytes(), c.bytes) << c.value;
    EXPECT_EQ(Real48::FromBytes(c.bytes).ToDouble(), c.value) << c.value;
  }
}

TEST(Real48Layout, ExponentZeroIsZeroWhateverTheOtherBytes) {
  // The other bytes, sign bit included, are set on purpose: tests for zero, sign and equality have
  // to go by the exponent alone.
  Real48 junk = Real48::FromBytes({0, 0xFF, 0x12, 0x34, 0x56, 0xFF});
  EXPECT_TRUE(junk.IsZero());
  EXPECT_FALSE(junk.IsNegative());
  EXPECT_EQ(junk.ToDouble(), 0.0);
  EXPECT_EQ(junk, eval::kZero);
  // Negating a zero gives the all-zero pattern instead of flipping the sign bit, so no negative
  // zero arises.
  EXPECT_EQ(eval::Negate(junk).bytes(), eval::kZero.bytes());
}

TEST(Real48Layout, EveryRealConvertsToDoubleAndBackUnchanged) {
  std::mt19937_64 rng(12);
  for (int i = 0; i < 100000; ++i) {
    uint64_t bits = rng();
    Real48::Bytes b;
    for (int k = 0; k < 6; ++k) b[k] = uint8_t(bits >> (8 * k));
    // With exponent 0 the other bytes carry no value, and conversion would bring back plain zero
    // instead of the random bytes.
    if (b[0] == 0) b[0] = 1;
    Real48 r = Real48::FromBytes(b);
    Outcome back = eval::FromDouble(r.ToDouble());
    ASSERT_EQ(back.fault, eval::kNoFault);
    ASSERT_EQ(back.value.bytes(), b) << r.ToDouble();
  }
}

TEST(Real48Layout, RangeEnds) {
  EXPECT_NEAR(eval::kLargest.ToDouble(), 1.7014118346e38, 1e28);
  // Byte 0 at 255 gives the power 255 - 129 = 126, and 39 fraction bits set give 2 - 2^-39. The
  // smallest has byte 0 at 1, hence 2^-128.
  EXPECT_EQ(eval::kLargest.ToDouble(), std::ldexp(2 - 0x1p-39, 126));
  EXPECT_EQ(eval::kSmallest.ToDouble(), std::ldexp(1.0, -128));
  EXPECT_NEAR(eval::kSmallest.ToDouble(), 2.9387358771e-39, 1e-48);
}

TEST(Real48Rounding, FromDoubleRoundsToNearestTiesToEven) {
  // Just above 1 the reals are 2^-39 apart, so 2^-40 is half a step. 1 + 3 * 2^-40 lies midway
  // between 1 + 2^-39, whose last bit is 1, and 1 + 2^-38, whose last bit is 0, and goes to the
  // latter. From 2^40 on the step is 2, so odd integers there are ties.
  struct Case {
    double in, out;
  } cases[] = {
      {1 + 0x1p-40, 1},                          // tie, 1 is even
      {1 + 3 * 0x1p-40, 1 + 0x1p-38},            // tie, up to the even neighbour
      {1 + 0x1p-40 + 0x1p-52, 1 + 0x1p-39},      // just above the tie
      {1 + 0x1p-40 - 0x1p-52, 1},                // just below it
      {-(1 + 0x1p-40 + 0x1p-52), -(1 + 0x1p-39)},  // symmetric for negatives
      {2 - 0x1p-41, 2},                          // carry into the exponent
      {0.1, 0.1000000000000227373675443232059478759766},
      {1099511627777.0, 1099511627776.0},        // 2^40 + 1: tie, to even
      {1099511627779.0, 1099511627780.0},        // 2^40 + 3: tie, to even
  };
  for (const Case& c : cases) {
    Outcome o = eval::FromDouble(c.in);
    EXPECT_EQ(o.fault, eval::kNoFault) << c.in;
    EXPECT_EQ(o.value.ToDouble(), c.out) << std::hexfloat << c.in;
  }
}

TEST(Real48Rounding, OutOfRange) {
  // The range is judged after rounding. (2 - 2^-40) * 2^126 is midway between the largest real and
  // 2^127; the tie goes up and overflows. With 2 - 2^-39 - 2^-42 the value is an eighth of a step
  // below the largest and rounds to it without a fault.
  struct Case {
    double in;
    uint16_t fault;
    double out;
  } cases[] = {
      {1.8e38, eval::kOverflow, 0},
      {-1.8e38, eval::kOverflow, 0},
      {std::ldexp(2 - 0x1p-40, 126), eval::kOverflow, 0},  // rounds past the largest
      {std::ldexp(2 - 0x1p-39 - 0x1p-42, 126), eval::kNoFault, std::ldexp(2 - 0x1p-39, 126)},
      {INFINITY, eval::kOverflow, 0},
      {NAN, eval::kInvalidOperation, 0},
      {std::ldexp(1.0, -129), eval::kUnderflow, 0},
      {-std::ldexp(1.5, -129), eval::kUnderflow, 0},
      {std::ldexp(1.0, -128), eval::kNoFault, std::ldexp(1.0, -128)},
      {std::ldexp(1 - 0x1p-42, -128), eval::kNoFault, std::ldexp(1.0, -128)},  // rounds up in
      {-0.0, eval::kNoFault, 0},
  };
  for (const Case& c : cases) {
    Outcome o = eval::FromDouble(c.in);
    EXPECT_EQ(o.fault, c.fault) << c.in;
    EXPECT_EQ(o.value.ToDouble(), c.out) << c.in;
    // Comparing values would accept -0.0 as 0, so the bytes are checked too: neither a fault nor a
    // negative zero may leave a sign bit behind.
    if (c.out == 0) {
      EXPECT_EQ(o.value.bytes(), eval::kZero.bytes()) << c.in;
    }
  }
}

TEST(Real48Compare, OrderedByValue) {
  // The list includes the smallest magnitudes on both sides of 0 and the direct neighbour of 1,
  // where a slip in comparing sign or lowest bit would show.
  const double ordered[] = {-0x1p100, -2, -1, -0x1p-128, 0, 0x1p-128, 0.5, 1, 1 + 0x1p-39, 0x1p100};
  for (double a : ordered)
    for (double b : ordered) {
      EXPECT_EQ(R(a) == R(b), a == b) << a << " " << b;
      EXPECT_EQ(R(a) < R(b), a < b) << a << " " << b;
      EXPECT_EQ(R(a) >= R(b), a >= b) << a << " " << b;
    }
}

TEST(Real48Compare, FromIntIsExact) {
  // 32-bit integers fit in the 40-bit significand. INT32_MIN is the delicate one, as its magnitude
  // 2^31 is not itself an int32_t.
  const int32_t values[] = {0, 1, -1, 7, 1000000, INT32_MAX, INT32_MIN, -123456789};
  for (int32_t v : values) EXPECT_EQ(Real48::FromInt(v).ToDouble(), double(v)) << v;
}

TEST(Real48Arithmetic, IntegerArithmeticIsExact) {
  // Operands and results here need at most 40 significant bits, so no rounding may show. The last
  // case is (2^20 - 1)(2^20 + 1) = 2^40 - 1, which uses all 40.
  struct Case {
    Outcome (*op)(Real48, Real48);
    double a, b, expected;
  } cases[] = {
      {eval::Add, 3, 4, 7},
      {eval::Subtract, 3, 4, -1},
      {eval::Subtract, 4, 4, 0},
      {eval::Multiply, 123456, 789, 97406784},
      {eval::Multiply, -6, 8, -48},
      {eval::Divide, 12, 2, 6},
      {eval::Divide, 3, 4, 0.75},
      {eval::Add, 549755813887, 549755813888, 1099511627775},  // 2^40 - 1, the last exact odd
      {eval::Multiply, 1048575, 1048577, 1099511627775},
  };
  for (const Case& c : cases) {
    Outcome o = c.op(R(c.a), R(c.b));
    EXPECT_EQ(o.fault, eval::kNoFault) << c.a << " " << c.b;
    EXPECT_EQ(o.value.ToDouble(), c.expected) << c.a << " " << c.b;
  }
  EXPECT_EQ(eval::Subtract(R(4), R(4)).value.bytes(), eval::kZero.bytes());  // no negative 0
}

TEST(Real48Arithmetic, Faults) {
  // A faulted outcome still carries a value, and it must be zero. Outcomes are plain results here:
  // the fault travels in the return value, so the cases can be worked out while the array is
  // filled.
  struct Case {
    Outcome o;
    uint16_t fault;
  } cases[] = {
      {eval::Divide(R(1), eval::kZero), eval::kDivisionByZero},
      {eval::Divide(eval::kZero, eval::kZero), eval::kDivisionByZero},
      {eval::Multiply(eval::FromDouble(1e38).value, R(10)), eval::kOverflow},
      {eval::Add(eval::kLargest, eval::kLargest), eval::kOverflow},
      {eval::Divide(eval::kLargest, R(0.5)), eval::kOverflow},
      {eval::Square(R(0x1p64)), eval::kOverflow},
      {eval::SquareRoot(R(-1)), eval::kInvalidOperation},
      {eval::NaturalLog(eval::kZero), eval::kInvalidOperation},
      {eval::NaturalLog(R(-2)), eval::kInvalidOperation},
      {eval::Exponential(R(89)), eval::kOverflow},
      {eval::Exponential(R(-100)), eval::kUnderflow},
      {eval::Multiply(R(0x1p-100), R(0x1p-100)), eval::kUnderflow},
      {eval::RoundToWhole(R(3e9)), eval::kInvalidOperation},
      {eval::RoundToWhole(R(-2147483648.5)), eval::kInvalidOperation},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.o.fault, c.fault) << &c - cases;
    EXPECT_TRUE(c.o.value.IsZero()) << &c - cases;
  }
  // The near side of the limits above: e^88 is about 1.65e38 and still below the largest real,
  // while e^89 is not. The two whole numbers are the ends of the 32-bit range.
  EXPECT_EQ(eval::Exponential(R(88)).fault, eval::kNoFault);
  EXPECT_EQ(eval::RoundToWhole(R(-2147483648.0)).value.ToDouble(), -2147483648.0);
  EXPECT_EQ(eval::RoundToWhole(R(2147483647.0)).value.ToDouble(), 2147483647.0);
}

// ---- Independent reference: exact integer arithmetic on the 40-bit significands.

using U128 = unsigned __int128;

// Zero has no such form, because the leading 1 is always present; only nonzero reals may be split.
struct Parts {
  bool negative;
  U128 m;  // 40 bits with the leading 1
  int scale;  // value = m * 2^scale
};

Parts Split(Real48 r) {
  const auto& b = r.bytes();
  uint64_t f = 0;
  for (int i = 5; i >= 1; --i) f = f << 8 | b[i];
  // Clears the sign, which came along as the top bit of byte 5, and leaves the 39 fraction bits.
  f &= (uint64_t(1) << 39) - 1;
  // Byte 0 less 129 is the power of the leading bit; a further 39 less makes m an integer. The
  // real 1 becomes m = 2^39 with scale -39.
  return {bool(b[5] & 0x80), U128(f | uint64_t(1) << 39), int(b[0]) - 129 - 39};
}

int BitLength(U128 n) {
  int l = 0;
  while (n) {
    n >>= 1;
    ++l;
  }
  return l;
}

// n * 2^scale, plus a little more when sticky, rounded to nearest even in 40 bits.
Outcome Reference(bool negative, U128 n, int scale, bool sticky) {
  // Reached when an addition cancels completely; without this return the code below would look for
  // a leading 1 that is not there.
  if (n == 0) return {};
  // The number of low bits to drop to keep 40. It is negative after a partial cancellation, where
  // the value is exact and only moves left.
  int shift = BitLength(n) - 40;
  U128 kept;
  if (shift > 0) {
    kept = n >> shift;
    U128 rest = n & ((U128(1) << shift) - 1), half = U128(1) << (shift - 1);
    // An exact half goes to the even neighbour, unless sticky says the true value lies slightly
    // above the half; then it must go up.
    if (rest > half || (rest == half && (sticky || (kept & 1)))) ++kept;
    // Rounding up 40 ones gives 2^40, which has 41 bits; halving it and raising the shift keeps
    // the value the same.
    if (kept >> 40) {
      kept >>= 1;
      ++shift;
    }
  } else {
    EXPECT_FALSE(sticky) << "reference needs more bits";
    kept = n << -shift;
  }
  // The leading bit of kept is worth 2^39, so the power is scale + shift + 39, and 129 is the
  // bias. For 1 that is -39 + 0 + 39 + 129 = 129.
  int e = scale + shift + 39 + 129;
  if (e > 255) return {{}, eval::kOverflow};
  if (e < 1) return {{}, eval::kUnderflow};
  uint64_t f = uint64_t(kept) - (uint64_t(1) << 39);
  Real48::Bytes b{uint8_t(e)};
  for (int i = 1; i <= 5; ++i) b[i] = uint8_t(f >> (8 * (i - 1)));
  if (negative) b[5] |= 0x80;
  return {Real48::FromBytes(b), eval::kNoFault};
}

Outcome ReferenceAdd(Real48 x, Real48 y) {
  Parts a = Split(x), b = Split(y);
  // With the larger scale in a, its significand can be shifted left to b's scale without losing
  // bits, so the sum is exact before the single rounding.
  if (a.scale < b.scale) std::swap(a, b);
  // 40 bits shifted by 80 make 120, which leaves room for a carry in 128. RandomOperand keeps the
  // difference to 59 at most.
  int d = a.scale - b.scale;  // pre: d <= 80
  U128 big = a.m << d;
  if (a.negative == b.negative) return Reference(a.negative, big + b.m, b.scale, false);
  // The significands are unsigned, so the smaller is taken from the larger and the sign follows
  // the larger. The last return is reached only with equal scales, since a shift of even one makes
  // big at least 2^40.
  if (big >= b.m) return Reference(a.negative, big - b.m, b.scale, false);
  return Reference(b.negative, b.m - big, b.scale, false);
}

Outcome ReferenceMultiply(Real48 x, Real48 y) {
  Parts a = Split(x), b = Split(y);
  return Reference(a.negative != b.negative, a.m * b.m, a.scale + b.scale, false);
}

Outcome ReferenceDivide(Real48 x, Real48 y) {
  Parts a = Split(x), b = Split(y);
  // The dividend then has 127 bits, just within U128, and the quotient at least 87. That is far
  // more than the 40 kept, so the remainder is needed only as the sticky flag.
  U128 num = a.m << 87;
  return Reference(a.negative != b.negative, num / b.m, a.scale - 87 - b.scale, num % b.m != 0);
}

// The sign is not looked at and zero cannot be split, so the argument must be positive.
Outcome ReferenceSqrt(Real48 x) {
  Parts a = Split(x);
  U128 m = a.m;
  int scale = a.scale;
  // The scale is halved at the end and so must be even. Doubling m while lowering the scale by one
  // leaves the value unchanged.
  if (scale & 1) {
    m <<= 1;
    --scale;
  }
  // The extra 84 bits give a root of 62 or 63 bits, enough to round to 40, and account for the -42
  // at the end. For 4: m becomes 2^40 with scale -38, the root is 2^62, its scale -19 - 42 = -61,
  // and the result 2.
  U128 square = m << 84;  // at most 125 bits
  uint64_t lo = 0, hi = uint64_t(1) << 63;  // the root is below 2^63
  while (lo < hi) {  // the largest root r with r * r <= square
    // The midpoint is rounded up; rounded down, it would equal lo when hi is lo + 1, and the loop
    // would not end.
    uint64_t mid = lo + (hi - lo + 1) / 2;
    if (U128(mid) * mid <= square) lo = mid;
    else hi = mid - 1;
  }
  return Reference(false, lo, scale / 2 - 42, U128(lo) * lo != square);
}

// Operands whose significands often have long runs of zero low bits, so that exact ties
// come up, over exponents close enough for the reference's addition.
Real48 RandomOperand(std::mt19937_64& rng) {
  uint64_t f = rng() & ((uint64_t(1) << 39) - 1);
  // 0 to 39 low bits are cleared; with 39 no fraction bit is left and the operand is a power of
  // two.
  int zeros = int(rng() % 40);
  f &= ~((uint64_t(1) << zeros) - 1);
  // Exponent bytes run from 100 to 159. Products, quotients and sums of such operands stay inside
  // 1 to 255, so this comparison tests rounding and not faults.
  Real48::Bytes b{uint8_t(100 + rng() % 60)};
  for (int i = 1; i <= 5; ++i) b[i] = uint8_t(f >> (8 * (i - 1)));
  if (rng() & 1) b[5] |= 0x80;
  return Real48::FromBytes(b);
}

// A fatal assertion leaves only this helper, so the calling loop goes on. Bytes are compared
// instead of values, so a stray sign on a zero would be noticed.
void ExpectSame(const Outcome& got, const Outcome& want, Real48 x, Real48 y, const char* op) {
  ASSERT_EQ(got.fault, want.fault) << op << " " << testing::PrintToString(x) << ", "
                                   << testing::PrintToString(y);
  ASSERT_EQ(got.value.bytes(), want.value.bytes())
      << op << " " << testing::PrintToString(x) << ", " << testing::PrintToString(y)
      << " gave " << testing::PrintToString(got.value) << " instead of "
      << testing::PrintToString(want.value);
}

TEST(Real48Arithmetic, CorrectlyRoundedAgainstIntegerReference) {
  // A fixed seed gives the same operands in each run, so a failure can be repeated.
  std::mt19937_64 rng(2024);
  for (int i = 0; i < 200000; ++i) {
    Real48 x = RandomOperand(rng), y = RandomOperand(rng);
    ExpectSame(eval::Add(x, y), ReferenceAdd(x, y), x, y, "add");
    // Subtraction needs no reference of its own: it is addition with the second sign turned.
    ExpectSame(eval::Subtract(x, y), ReferenceAdd(x, eval::Negate(y)), x, y, "subtract");
    ExpectSame(eval::Multiply(x, y), ReferenceMultiply(x, y), x, y, "multiply");
    ExpectSame(eval::Divide(x, y), ReferenceDivide(x, y), x, y, "divide");
    // Half the operands are negative on average, and the reference root ignores the sign, so the
    // magnitude is used.
    Real48 ax = eval::Absolute(x);
    ExpectSame(eval::SquareRoot(ax), ReferenceSqrt(ax), ax, ax, "sqrt");
  }
}

TEST(Real48Arithmetic, TranscendentalsKeepTheFormatsAccuracy) {
  // The argument 1e10 is itself an exact real, so an error in that sine comes from the function,
  // which has to reduce the angle by some 1.6e9 full turns.
  struct Case {
    Outcome (*op)(Real48);
    double x, expected;
  } cases[] = {
      {eval::Exponential, 1, 2.718281828459045},
      {eval::NaturalLog, 10, 2.302585092994046},
      {eval::Sine, 0.5, 0.479425538604203},
      {eval::Cosine, 0.5, 0.8775825618903728},
      {eval::ArcTangent, 1, 0.7853981633974483},
      {eval::Sine, 1e10, -0.4875060250875107},
  };
  for (const Case& c : cases) {
    Outcome o = c.op(R(c.x));
    EXPECT_EQ(o.fault, eval::kNoFault) << c.x;
    // Rounding to 40 bits alone can be off by a relative 2^-40, so the limit is twice that and
    // leaves little room for error in the function itself.
    EXPECT_NEAR(o.value.ToDouble(), c.expected, std::fabs(c.expected) * 0x1p-39) << c.x;
  }
}

}  // namespace
