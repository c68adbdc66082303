// The guard: a fault gives 0, the first one is kept, nothing is computed while one is
// pending, underflow is silent, TakeError reports and clears.
#include <gtest/gtest.h>

#include <cmath>

#include "fraction/evaluator/guard.h"
#include "fraction/evaluator/tests/test_support.h"

namespace {

using namespace eval;
using eval_test::R;

class Guard : public eval_test::EvaluatorTest {};

TEST_F(Guard, AFaultGivesZeroAndIsKept) {
  struct Case {
    const char* what;
    Real48 (*run)();
    uint16_t fault;
  } cases[] = {
      {"1 / 0", [] { return GuardedDivide(R(1), R(0)); }, kDivisionByZero},
      {"1E38 * 10", [] { return GuardedMultiply(FromDouble(1e38).value, R(10)); }, kOverflow},
      {"largest + largest", [] { return GuardedAdd(kLargest, kLargest); }, kOverflow},
      {"-largest - largest", [] { return GuardedSubtract(Negate(kLargest), kLargest); },
       kOverflow},
      {"sqrt(-1)", [] { return GuardedSqrt(R(-1)); }, kInvalidOperation},
      {"ln(0)", [] { return GuardedLn(R(0)); }, kInvalidOperation},
      {"ln(-1)", [] { return GuardedLn(R(-1)); }, kInvalidOperation},
      {"exp(100)", [] { return GuardedExp(R(100)); }, kOverflow},
      {"square(2^64)", [] { return GuardedSquare(R(0x1p64)); }, kOverflow},
      {"round(3E9)", [] { return GuardedRound(R(3e9)); }, kInvalidOperation},
      {"round(-3E9)", [] { return GuardedRound(R(-3e9)); }, kInvalidOperation},
  };
  for (const Case& c : cases) {
    pendingError = 0;
    EXPECT_TRUE(c.run().IsZero()) << c.what;
    EXPECT_EQ(pendingError, c.fault) << c.what;
  }
  pendingError = 0;
}

TEST_F(Guard, TakeErrorReportsOnceAndClears) {
  GuardedDivide(R(1), R(0));
  EXPECT_EQ(pendingError, kDivisionByZero);
  EXPECT_TRUE(TakeError());
  EXPECT_EQ(pendingError, 0);
  EXPECT_FALSE(TakeError());
  EXPECT_EQ(GuardedAdd(R(1), R(1)), R(2));  // computing again once taken
}

TEST_F(Guard, NothingIsComputedWhileAFaultIsPending) {
  GuardedDivide(R(1), R(0));
  Real48 results[] = {
      GuardedAdd(R(1), R(1)),  GuardedSubtract(R(5), R(1)), GuardedMultiply(R(2), R(3)),
      GuardedDivide(R(6), R(3)), GuardedSqrt(R(-4)),        GuardedLn(R(0)),
      GuardedExp(R(1)),        GuardedSin(R(1)),            GuardedCos(R(0)),
      GuardedArcTan(R(1)),     GuardedSquare(R(3)),         GuardedRound(R(2.5)),
  };
  for (const Real48& r : results) EXPECT_TRUE(r.IsZero()) << &r - results;
  EXPECT_EQ(pendingError, kDivisionByZero);  // the first fault is the one kept
}

TEST_F(Guard, UnderflowIsSilentlyZero) {
  struct Case {
    const char* what;
    Real48 (*run)();
  } cases[] = {
      {"1E-30 * 1E-30",
       [] { return GuardedMultiply(FromDouble(1e-30).value, FromDouble(1e-30).value); }},
      {"smallest / 4", [] { return GuardedDivide(kSmallest, R(4)); }},
      {"exp(-100)", [] { return GuardedExp(R(-100)); }},
      {"square(2^-100)", [] { return GuardedSquare(R(0x1p-100)); }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.run().IsZero()) << c.what;
    EXPECT_EQ(pendingError, 0) << c.what;
  }
}

TEST_F(Guard, RoundHalvesAwayFromZero) {
  struct Case {
    double in, out;
  } cases[] = {{2.5, 3},   {-2.5, -3}, {-0.5, -1},        {0.5, 1},
               {2.4, 2},   {-2.6, -3}, {0, 0},            {7, 7},
               {2147483647, 2147483647}, {-2147483648.0, -2147483648.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(GuardedRound(FromDouble(c.in).value).ToDouble(), c.out) << c.in;
    EXPECT_EQ(pendingError, 0) << c.in;
  }
}

TEST_F(Guard, OperandOrderAndResults) {
  EXPECT_EQ(GuardedSubtract(R(5), R(3)), R(2));
  EXPECT_EQ(GuardedDivide(R(3), R(4)), R(0.75));
  EXPECT_EQ(GuardedSquare(R(-3)), R(9));
  EXPECT_EQ(GuardedSqrt(R(16)), R(4));
  EXPECT_EQ(GuardedBinary(R(6), R(3), BinaryOp::Multiply), R(18));
  EXPECT_EQ(GuardedUnary(R(0), UnaryOp::Cos), R(1));
  EXPECT_EQ(pendingError, 0);
}

// The operation codes: 1 to 4 for the binary operations, 1 to 7 for the unary ones.
TEST_F(Guard, OperationCodes) {
  const double binary[] = {0, 8, 4, 12, 3};  // 6 op 2
  for (uint8_t code = 1; code <= 4; ++code)
    EXPECT_EQ(GuardedBinary(R(6), R(2), BinaryOp(code)), R(binary[code])) << int(code);
  struct Case {
    double x, expected;
  } unary[] = {
      {0, 0},                // unused
      {1, std::atan(1.0)},   // 1 arc tangent
      {1, std::cos(1.0)},    // 2 cosine
      {1, std::sin(1.0)},    // 3 sine
      {2, std::log(2.0)},    // 4 natural logarithm
      {1, std::exp(1.0)},    // 5 exponential
      {-3, 9},               // 6 square
      {16, 4},               // 7 square root
  };
  for (uint8_t code = 1; code <= 7; ++code)
    EXPECT_NEAR(GuardedUnary(R(unary[code].x), UnaryOp(code)).ToDouble(), unary[code].expected,
                1e-11)
        << int(code);
  EXPECT_EQ(pendingError, 0);
}

// The primitives below the guard report faults in their result and leave the pending
// fault alone: a fault outside a guarded operation is not caught by the guard.
TEST_F(Guard, PrimitivesOutsideTheGuardDoNotTouchThePendingFault) {
  Outcome o = Divide(R(1), R(0));
  EXPECT_EQ(o.fault, kDivisionByZero);
  EXPECT_EQ(pendingError, 0);
  GuardedSqrt(R(-1));
  EXPECT_EQ(Add(R(1), R(1)).value, R(2));  // still computes while a fault is pending
  EXPECT_EQ(pendingError, kInvalidOperation);
  TakeError();
}

}  // namespace
