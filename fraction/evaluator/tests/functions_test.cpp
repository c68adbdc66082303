// The function library, negation and power: exact results where the definitions give
// them, the format's accuracy otherwise, and the faults of each.
#include <gtest/gtest.h>

#include <cmath>

#include "fraction/evaluator/functions.h"
#include "fraction/evaluator/tests/test_support.h"
#include "toolkit/system/random.h"

namespace {

using namespace eval;
using eval_test::R;

// The tests here are tables of Case rows, built by the FN and POW macros and run by Check,
// followed by two tests for properties that a table cannot show: the stored form of zero and the
// number of random draws.
class Functions : public eval_test::EvaluatorTest {};

struct Case {
  const char* what;
  // A plain function pointer: only a lambda without captures converts to it, so the arguments are
  // written inside the lambda and not kept as fields of the row.
  Real48 (*run)();
  double expected;
  double tolerance;  // 0: exact
  uint16_t fault;
};

// Clears the pending fault before the row, since guarded operations compute nothing while one is
// pending, and again after it. A row that expects a fault must also give 0; its expected value and
// tolerance are then not looked at.
void Check(const Case& c) {
  pendingError = 0;
  Real48 v = c.run();
  EXPECT_EQ(pendingError, c.fault) << c.what;
  if (c.fault != 0) {
    EXPECT_TRUE(v.IsZero()) << c.what;
  } else if (c.tolerance == 0) {
    EXPECT_EQ(v.ToDouble(), c.expected) << c.what;
  } else {
    EXPECT_NEAR(v.ToDouble(), c.expected, c.tolerance) << c.what;
  }
  pendingError = 0;
}

// An absolute bound, fit for results of a few units. Rows with much larger or smaller results
// carry their own, such as 1e-9 for ArgSh(-1000).
constexpr double kClose = 1e-10;
// Supplies the first two fields of a row, the label and the function, so a row adds three more:
// value, tolerance and fault. FN(Ent, 2.7) is labelled "Ent(2.7)" and calls Ent on 2.7 rounded to
// a six-byte real. A fault of that conversion is dropped, so the argument has to be in the
// format's range.
#define FN(f, x) #f "(" #x ")", [] { return f(FromDouble(x).value); }

TEST_F(Functions, Library) {
  // Ent rounds down while Frac keeps the sign of its argument: Ent(-2.5) is -3 but Frac(-2.5) is
  // -0.5, so Frac is not x - Ent(x), which would be 0.5. Arrondi sends halves away from zero, -2.5
  // to -3. The kind of fault matters too: ArgTh(1) is a division by zero, ArgTh(-1) an invalid
  // operation.
  const Case cases[] = {
      {FN(Ent, 2.7), 2, 0, 0},
      {FN(Ent, -2.7), -3, 0, 0},
      {FN(Ent, -2), -2, 0, 0},
      {FN(Ent, -2.5), -3, 0, 0},
      {FN(Ent, 0.5), 0, 0, 0},
      {FN(Frac, -2.5), -0.5, 0, 0},
      {FN(Frac, 2.75), 0.75, 0, 0},
      {FN(Frac, 1e30), 0, 0, 0},
      {FN(Abs, -3), 3, 0, 0},
      {FN(Abs, 3), 3, 0, 0},
      {FN(Arrondi, 2.5), 3, 0, 0},
      {FN(Arrondi, -2.5), -3, 0, 0},
      {FN(Arrondi, 3e9), 0, 0, kInvalidOperation},
      {FN(Rac, 16), 4, 0, 0},
      {FN(Rac, 2), std::sqrt(2.0), kClose, 0},
      {FN(Rac, -4), 0, 0, kInvalidOperation},
      {FN(Car, -3), 9, 0, 0},
      {FN(Car, 1e20), 0, 0, kOverflow},
      {FN(Sin, 0), 0, 0, 0},
      {FN(Sin, 1), std::sin(1.0), kClose, 0},
      {FN(Cos, 1), std::cos(1.0), kClose, 0},
      {FN(Tan, 1), std::tan(1.0), kClose, 0},
      {"ArcSin(1)", [] { return ArcSin(kOne); }, kHalfPi.ToDouble(), 0, 0},
      {"ArcSin(-1)", [] { return ArcSin(Negate(kOne)); }, -kHalfPi.ToDouble(), 0, 0},
      {FN(ArcSin, 0.5), std::asin(0.5), kClose, 0},
      {FN(ArcSin, -0.5), std::asin(-0.5), kClose, 0},
      {FN(ArcSin, 2), 0, 0, kInvalidOperation},
      {FN(ArcSin, -1.5), 0, 0, kInvalidOperation},
      {"ArcCos(0)", [] { return ArcCos(kZero); }, kHalfPi.ToDouble(), 0, 0},
      {"ArcCos(-1)", [] { return ArcCos(Negate(kOne)); }, kPi.ToDouble(), 0, 0},
      {FN(ArcCos, 1), 0, 0, 0},
      {FN(ArcCos, 0.5), std::acos(0.5), kClose, 0},
      {FN(ArcCos, -0.5), std::acos(-0.5), kClose, 0},
      {FN(ArcCos, 2), 0, 0, kInvalidOperation},
      {FN(ArcCos, -2), 0, 0, kInvalidOperation},
      {FN(ArcTan, 1), std::atan(1.0), kClose, 0},
      {FN(ArcTan, -1e30), -std::atan(1e30), kClose, 0},
      {FN(ArgSh, 1), 0.881373587019543, kClose, 0},
      {FN(ArgSh, -1), -0.881373587019543, kClose, 0},
      {FN(ArgSh, 0), 0, 0, 0},
      {FN(ArgSh, -1000), std::asinh(-1000.0), 1e-9, 0},
      {FN(ArgCh, 1), 0, 0, 0},
      {FN(ArgCh, 2), std::acosh(2.0), kClose, 0},
      {FN(ArgCh, 0.5), 0, 0, kInvalidOperation},
      {FN(ArgCh, -2), 0, 0, kInvalidOperation},
      {FN(ArgCh, -1), 0, 0, kInvalidOperation},     // LN(-1)
      {FN(ArgCh, 0), 0, 0, kInvalidOperation},      // RAC(-1)
      {FN(ArgCh, -1e6), 0, 0, kInvalidOperation},   // LN of a sum that is 0 at best
      {FN(ArgTh, 0.5), std::atanh(0.5), kClose, 0},
      {FN(ArgTh, -0.5), std::atanh(-0.5), kClose, 0},
      {FN(ArgTh, 1), 0, 0, kDivisionByZero},
      {FN(ArgTh, 2), 0, 0, kInvalidOperation},
      {FN(ArgTh, -1), 0, 0, kInvalidOperation},
      {FN(ArgTh, -2), 0, 0, kInvalidOperation},
      {FN(ArgTh, 0), 0, 0, 0},
      {FN(Exp, 1), std::exp(1.0), kClose, 0},
      {FN(Exp, 89), 0, 0, kOverflow},
      {FN(Exp, -100), 0, 0, 0},  // below the smallest magnitude: 0, no fault
      {FN(Ln, 1), 0, 0, 0},
      {FN(Ln, 0), 0, 0, kInvalidOperation},
      {FN(Ln, -1), 0, 0, kInvalidOperation},
      {FN(Log, 1000), 3, kClose, 0},
      {FN(Log, 0), 0, 0, kInvalidOperation},
      {FN(Sh, 1), std::sinh(1.0), kClose, 0},
      {FN(Sh, -1), std::sinh(-1.0), kClose, 0},
      {FN(Ch, 1), std::cosh(1.0), kClose, 0},
      {FN(Th, 1), std::tanh(1.0), kClose, 0},
      {FN(Th, 0), 0, 0, 0},
      {FN(Sh, 100), 0, 0, kOverflow},
      {FN(Sh, 0), 0, 0, 0},
      {FN(Ch, -1), std::cosh(1.0), kClose, 0},
      {FN(Ch, 0), 1, 0, 0},
      {FN(Th, -1), std::tanh(-1.0), kClose, 0},
      {FN(Th, 100), 0, 0, kOverflow},               // EXP(100) in the formula
      {FN(Tan, -1), std::tan(-1.0), kClose, 0},
      {FN(Tan, 0), 0, 0, 0},
      {FN(Log, 0.001), -3, kClose, 0},
      {FN(Log, -10), 0, 0, kInvalidOperation},
      {FN(Log, 10), 1, 0, 0},
      {FN(Ent, 0), 0, 0, 0},
      {FN(Ent, 1e30), FromDouble(1e30).value.ToDouble(), 0, 0},  // already whole
      {FN(Ent, -0.5), -1, 0, 0},
      {FN(Frac, 0), 0, 0, 0},
      {FN(Frac, -3), 0, 0, 0},
      {FN(Abs, 0), 0, 0, 0},
      {FN(Arrondi, -0.5), -1, 0, 0},
      {FN(Arrondi, 0.49), 0, 0, 0},
      {FN(Arrondi, -3e9), 0, 0, kInvalidOperation},
      {FN(Rac, 0), 0, 0, 0},
      {FN(ArcTan, 0), 0, 0, 0},
      {FN(Exp, 0), 1, 0, 0},
      {FN(Cos, 0), 1, 0, 0},
  };
  // The checks are not fatal, so a wrong row does not hide the later ones; the label tells which
  // row it was.
  for (const Case& c : cases) Check(c);
}

// Fills the same two fields as FN. Both operands are rounded to six-byte reals before the call, so
// an exponent such as 1.0 / 3 is only near a third.
#define POW(a, b) \
  "(" #a ")^(" #b ")", [] { return Power(FromDouble(a).value, FromDouble(b).value); }

TEST_F(Functions, Power) {
  // The boundary to keep is between whole exponents under 100 in size, which multiply, and the
  // rest, which go through LN of the base. So (-2)^99 is exact but (-2)^100 faults, and 0^99 is 0
  // but 0^100 faults. 7^14 = 678223072849 stays below 2^40 and so fits the format exactly. 3^-1 is
  // compared with the format's own 1 / 3, not with the double. The tolerance of 1e20 on 2^100,
  // about 1.27e30, is a relative error of about 8e-11.
  const Case cases[] = {
      {POW(2, 10), 1024, 0, 0},
      {POW(0, 0), 1, 0, 0},
      {POW(-2, 3), -8, 0, 0},
      {POW(-2, 2), 4, 0, 0},
      {POW(2, -2), 0.25, 0, 0},
      {POW(3, -1), Divide(R(1), R(3)).value.ToDouble(), 0, 0},
      {POW(2, 99), 0x1p99, 0, 0},
      {POW(2, -99), 0x1p-99, 0, 0},
      {POW(7, 14), 678223072849.0, 0, 0},  // whole exponents multiply: exact while it fits
      {POW(0, -1), 0, 0, kDivisionByZero},
      {POW(10, 39), 0, 0, kOverflow},
      {POW(4, 0.5), 2, kClose, 0},
      {POW(2, 0.5), std::sqrt(2.0), kClose, 0},
      {POW(2, 100), 0x1p100, 1e20, 0},  // 100 and above go through logarithms
      {POW(-8, 1.0 / 3), 0, 0, kInvalidOperation},
      {POW(-2, 0.5), 0, 0, kInvalidOperation},
      {POW(-2, 100), 0, 0, kInvalidOperation},
      {POW(0, 0.5), 0, 0, kInvalidOperation},
      {POW(-2, -3), -0.125, 0, 0},
      {POW(-2, 99), -0x1p99, 0, 0},
      {POW(-2, -99), -0x1p-99, 0, 0},
      {POW(0, 3), 0, 0, 0},
      {POW(0, 99), 0, 0, 0},
      {POW(0, 100), 0, 0, kInvalidOperation},   // by logarithms: LN(0)
      {POW(2, -100), 0x1p-100, 1e-40, 0},       // by logarithms
      {POW(2, 99.5), std::pow(2.0, 99.5), 1e20, 0},  // 99.5 x LN(2) carries LN(2)'s rounding
      {POW(9, 0.5), 3, kClose, 0},
      {POW(1e38, 2), 0, 0, kOverflow},
      {POW(1e-20, -2), 0, 0, kDivisionByZero},  // 1E-40 is below the format: 1 / 0
      {POW(1.5, 1), 1.5, 0, 0},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(Functions, NegationNeverLeavesANegativeZero) {
  EXPECT_EQ(Negate(R(3)), R(-3));
  EXPECT_EQ(Negate(R(-3)), R(3));
  // Compares the stored bytes, where a leftover sign would show even if the two zeros compared as
  // equal.
  EXPECT_EQ(Negate(kZero).bytes(), kZero.bytes());
  EXPECT_FALSE(Negate(kZero).IsNegative());
}

TEST_F(Functions, HasardDrawsOneNumberFromTheProgramsGenerator) {
  tk::SetRandomSeed(99);
  double r = tk::RandomReal();
  // The generator's state after one draw. Starting again from the same seed, Hasard must end in
  // this very state, which rules out a second draw as well as none.
  uint32_t afterOneDraw = tk::RandomSeed();
  tk::SetRandomSeed(99);
  Real48 v = Hasard(R(10));
  EXPECT_EQ(tk::RandomSeed(), afterOneDraw);
  // The draw is rounded to a six-byte real first and then multiplied. The comparison is exact, so
  // the order of these two roundings matters.
  EXPECT_EQ(v, Multiply(R(10), FromDouble(r).value).value);
  // The upper end is excluded, so a draw that rounded up to 1 would fail here.
  for (int i = 0; i < 1000; ++i) {
    Real48 h = Hasard(kOne);
    ASSERT_GE(h, kZero);
    ASSERT_LT(h, kOne);
  }
  EXPECT_EQ(pendingError, 0);
}

}  // namespace
