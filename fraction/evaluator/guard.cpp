/*
 * Runs the grid primitives behind one shared fault code. An operation first checks pendingError,
 * then widens its operands to double, lets Compute pick the primitive and hands the outcome to
 * Keep, which converts it back or records the fault. TakeError must be called between evaluations,
 * or an old fault would turn the next one into 0.
 */
#include "fraction/evaluator/guard.h"

namespace eval {

uint16_t pendingError = 0;

namespace {

// The result of a primitive that ran with no fault pending: a fault gives 0 and is kept
// (an underflow only gives 0).
Real48 Keep(const Rounded& r) {
  if (r.fault == kNoFault) return Real48::FromExactDouble(r.value);
  // No test for an earlier fault is needed: callers reach Keep only when pendingError is 0, so the
  // first code is never overwritten.
  if (r.fault != kUnderflow) pendingError = r.fault;
  return kZero;
}

Rounded Compute(double x, double y, BinaryOp op) {
  switch (op) {
    case BinaryOp::Add: return grid::Add(x, y);
    case BinaryOp::Subtract: return grid::Subtract(x, y);
    case BinaryOp::Multiply: return grid::Multiply(x, y);
    case BinaryOp::Divide: return grid::Divide(x, y);
  }
  // Reached only by an op value outside the enumeration, which then counts as a fault.
  return {0, kInvalidOperation};
}

Rounded Compute(double x, UnaryOp op) {
  switch (op) {
    case UnaryOp::ArcTan: return grid::ArcTangent(x);
    case UnaryOp::Cos: return grid::Cosine(x);
    case UnaryOp::Sin: return grid::Sine(x);
    case UnaryOp::Ln: return grid::NaturalLog(x);
    case UnaryOp::Exp: return grid::Exponential(x);
    case UnaryOp::Square: return grid::Multiply(x, x);
    case UnaryOp::Sqrt: return grid::SquareRoot(x);
  }
  return {0, kInvalidOperation};
}

}  // namespace

Real48 GuardedBinary(Real48 x, Real48 y, BinaryOp op) {
  if (pendingError != 0) return kZero;
  return Keep(Compute(x.ToDouble(), y.ToDouble(), op));
}

Real48 GuardedUnary(Real48 x, UnaryOp op) {
  if (pendingError != 0) return kZero;
  return Keep(Compute(x.ToDouble(), op));
}

Real48 GuardedRound(Real48 x) {
  if (pendingError != 0) return kZero;
  return Keep(grid::RoundToWhole(x.ToDouble()));
}

bool TakeError() {
  uint16_t e = pendingError;
  pendingError = 0;
  return e != 0;
}

}  // namespace eval
