#include "fraction/evaluator/real48.h"

#include <cmath>

namespace eval::grid {

// Six-byte reals have 40 significant bits and a small exponent range, so the double result
// together with its exact error (two-sum, fused multiply-add) lets RoundToGrid round the
// exact result once: the four operations and the square root never overflow or underflow
// a double on the way. Library functions are within a unit of a double's last place and
// are rounded as they come.

Rounded Add(double a, double b) {
  double s = a + b;
  double bb = s - a;
  double error = (a - (s - bb)) + (b - bb);
  return RoundToGrid(s, error);
}

Rounded Subtract(double a, double b) { return Add(a, -b); }

Rounded Multiply(double a, double b) {
  double p = a * b;
  return RoundToGrid(p, std::fma(a, b, -p));
}

Rounded Divide(double a, double b) {
  if (b == 0) return {0, kDivisionByZero};
  double q = a / b;
  double remainder = std::fma(-q, b, a);  // exact: a = q * b + remainder
  return RoundToGrid(q, remainder / b);
}

Rounded SquareRoot(double a) {
  if (a < 0) return {0, kInvalidOperation};
  if (a == 0) return {};
  double s = std::sqrt(a);
  double remainder = std::fma(-s, s, a);  // exact: a = s * s + remainder
  return RoundToGrid(s, remainder / (2 * s));
}

Rounded NaturalLog(double a) {
  if (a <= 0) return {0, kInvalidOperation};
  return RoundToGrid(std::log(a));
}

Rounded Exponential(double a) { return RoundToGrid(std::exp(a)); }
Rounded Sine(double a) { return RoundToGrid(std::sin(a)); }
Rounded Cosine(double a) { return RoundToGrid(std::cos(a)); }
Rounded ArcTangent(double a) { return RoundToGrid(std::atan(a)); }

Rounded RoundToWhole(double a) {
  double r = std::round(a);  // halves away from zero
  if (r < -2147483648.0 || r > 2147483647.0) return {0, kInvalidOperation};
  return RoundToGrid(r);
}

}  // namespace eval::grid

namespace eval {

// Both are exact: the whole part of a six-byte real is one.
Real48 Truncate(Real48 x) { return Real48::FromExactDouble(std::trunc(x.ToDouble())); }
Real48 Floor(Real48 x) { return Real48::FromExactDouble(std::floor(x.ToDouble())); }

}  // namespace eval
