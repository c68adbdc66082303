/*
 * Builds the language's functions by chaining guarded steps that share pendingError. A chain needs
 * no tests in between: after a fault each further guarded step gives 0, so the caller checks once
 * at the end. Frac, Ent and Abs bypass the guard and neither read nor set the fault, while Power
 * reads it directly to stop its loop.
 */
#include "fraction/evaluator/functions.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "fraction/evaluator/guard.h"
#include "toolkit/system/random.h"

namespace eval {
namespace {

constexpr Real48 kTwo = Real48::FromInt(2);
constexpr Real48 kTen = Real48::FromInt(10);
constexpr Real48 kHalf = RoundToFormat(0.5).value;

// A real in [0, 1) cut (never rounded up) to the format, so that it stays below 1.
Real48 CutToFormat(double x) {
  // A double has 13 more fraction bits than the format. Clearing them first leaves nothing to
  // round, so 0.9999999999999999 cannot become 1.
  uint64_t bits = std::bit_cast<uint64_t>(x) & ~uint64_t(0x1FFF);
  return RoundToFormat(std::bit_cast<double>(bits)).value;
}

// exp(x) and exp(-x), the two halves of the hyperbolic functions.
struct ExpPair {
  Real48 up, down;
};
// Beyond a magnitude of about 88 one of the two overflows, and the pending fault then turns the
// rest of Sh, Ch or Th into 0.
ExpPair ExpBoth(Real48 x) { return {GuardedExp(x), GuardedExp(Negate(x))}; }

}  // namespace

Real48 Frac(Real48 x) { return Subtract(x, Truncate(x)).value; }  // exact, never faults
Real48 Ent(Real48 x) { return Floor(x); }
Real48 Abs(Real48 x) { return Absolute(x); }
Real48 Hasard(Real48 x) { return GuardedMultiply(x, CutToFormat(tk::RandomReal())); }
Real48 Arrondi(Real48 x) { return GuardedRound(x); }
Real48 Rac(Real48 x) { return GuardedSqrt(x); }
Real48 Car(Real48 x) { return GuardedSquare(x); }
Real48 Sin(Real48 x) { return GuardedSin(x); }
Real48 Cos(Real48 x) { return GuardedCos(x); }
Real48 Tan(Real48 x) { return GuardedDivide(Sin(x), Cos(x)); }

Real48 ArcSin(Real48 x) {
  // At 1 and -1 the root below is 0 and the division would fault, so both ends are answered
  // directly. Beyond them 1 - x * x is negative and Rac faults.
  if (x == kOne) return kHalfPi;
  if (x == Negate(kOne)) return Negate(kHalfPi);
  return ArcTan(GuardedDivide(x, Rac(GuardedSubtract(kOne, Car(x)))));
}

Real48 ArcCos(Real48 x) {
  if (x.IsZero()) return kHalfPi;
  Real48 t = ArcTan(GuardedDivide(Rac(GuardedSubtract(kOne, Car(x))), x));
  // A negative x gives t in (-pi/2, 0), and adding pi moves it to the right half: for -0.5, t is
  // about -1.047 and the result 2.094.
  return x.IsNegative() ? GuardedAdd(kPi, t) : t;
}

Real48 ArcTan(Real48 x) { return GuardedArcTan(x); }

Real48 ArgSh(Real48 x) {
  Real48 s = Rac(GuardedAdd(Car(x), kOne));
  if (!x.IsNegative()) return Ln(GuardedAdd(x, s));
  // For negative x, x + s would subtract nearly equal numbers and lose digits. The odd symmetry
  // avoids it: for -3, s - x is about 6.162 and the result -1.818.
  return Negate(Ln(GuardedSubtract(s, x)));
}

Real48 ArgCh(Real48 x) { return Ln(GuardedAdd(x, Rac(GuardedSubtract(Car(x), kOne)))); }

Real48 ArgTh(Real48 x) {
  return GuardedMultiply(kHalf,
                         Ln(GuardedDivide(GuardedAdd(kOne, x), GuardedSubtract(kOne, x))));
}

Real48 Exp(Real48 x) { return GuardedExp(x); }
Real48 Ln(Real48 x) { return GuardedLn(x); }
Real48 Log(Real48 x) { return GuardedDivide(Ln(x), Ln(kTen)); }

Real48 Sh(Real48 x) {
  ExpPair e = ExpBoth(x);
  return GuardedDivide(GuardedSubtract(e.up, e.down), kTwo);
}

Real48 Ch(Real48 x) {
  ExpPair e = ExpBoth(x);
  return GuardedDivide(GuardedAdd(e.up, e.down), kTwo);
}

Real48 Th(Real48 x) {
  ExpPair e = ExpBoth(x);
  return GuardedDivide(GuardedSubtract(e.up, e.down), GuardedAdd(e.up, e.down));
}

Real48 Power(Real48 a, Real48 b) {
  double exponent = b.ToDouble();
  if (exponent == std::trunc(exponent) && std::fabs(exponent) < 100) {  // FRAC(b) = 0
    int n = int(exponent);
    Real48 p = kOne;
    for (int i = n < 0 ? -n : n; i > 0 && pendingError == 0; --i) p = GuardedMultiply(p, a);
    if (pendingError != 0) return kZero;
    // A negative exponent inverts the finished product: 2^-3 gives p = 8, then 0.125. An exponent
    // of 0 skips the loop and gives 1 / 1.
    return n > 0 ? p : GuardedDivide(kOne, p);
  }
  return Exp(GuardedMultiply(b, Ln(a)));
}

}  // namespace eval
