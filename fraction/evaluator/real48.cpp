#include "fraction/evaluator/real48.h"

#include <cmath>

namespace eval {
namespace {

// Six-byte reals have 40 significant bits and a small exponent range, so a double holds
// every operand, and the double result together with its exact error (two-sum, fused
// multiply-add) lets RoundToFormat round the exact result once: the four operations and
// the square root never overflow or underflow a double on the way.

// A library result (already within a unit of its last place) in the format.
Outcome Rounded(double x) { return RoundToFormat(x); }

}  // namespace

Outcome Add(Real48 x, Real48 y) {
  double a = x.ToDouble(), b = y.ToDouble();
  double s = a + b;
  double bb = s - a;
  double error = (a - (s - bb)) + (b - bb);
  return RoundToFormat(s, error);
}

Outcome Subtract(Real48 x, Real48 y) { return Add(x, Negate(y)); }

Outcome Multiply(Real48 x, Real48 y) {
  double a = x.ToDouble(), b = y.ToDouble();
  double p = a * b;
  return RoundToFormat(p, std::fma(a, b, -p));
}

Outcome Square(Real48 x) { return Multiply(x, x); }

Outcome Divide(Real48 x, Real48 y) {
  if (y.IsZero()) return {{}, kDivisionByZero};
  double a = x.ToDouble(), b = y.ToDouble();
  double q = a / b;
  double remainder = std::fma(-q, b, a);  // exact: a = q * b + remainder
  return RoundToFormat(q, remainder / b);
}

Outcome SquareRoot(Real48 x) {
  if (x.IsNegative()) return {{}, kInvalidOperation};
  if (x.IsZero()) return {};
  double a = x.ToDouble();
  double s = std::sqrt(a);
  double remainder = std::fma(-s, s, a);  // exact: a = s * s + remainder
  return RoundToFormat(s, remainder / (2 * s));
}

Outcome NaturalLog(Real48 x) {
  if (x.IsNegative() || x.IsZero()) return {{}, kInvalidOperation};
  return Rounded(std::log(x.ToDouble()));
}

Outcome Exponential(Real48 x) { return Rounded(std::exp(x.ToDouble())); }
Outcome Sine(Real48 x) { return Rounded(std::sin(x.ToDouble())); }
Outcome Cosine(Real48 x) { return Rounded(std::cos(x.ToDouble())); }
Outcome ArcTangent(Real48 x) { return Rounded(std::atan(x.ToDouble())); }

Outcome RoundToWhole(Real48 x) {
  double r = std::round(x.ToDouble());  // halves away from zero
  if (r < -2147483648.0 || r > 2147483647.0) return {{}, kInvalidOperation};
  return Rounded(r);
}

Real48 Truncate(Real48 x) { return Rounded(std::trunc(x.ToDouble())).value; }
Real48 Floor(Real48 x) { return Rounded(std::floor(x.ToDouble())).value; }

}  // namespace eval
