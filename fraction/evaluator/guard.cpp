#include "fraction/evaluator/guard.h"

namespace eval {

uint16_t pendingError = 0;

namespace {

// The result of a primitive that ran with no fault pending: a fault gives 0 and is kept
// (an underflow only gives 0).
Real48 Keep(const Outcome& r) {
  if (r.fault == kNoFault) return r.value;
  if (r.fault != kUnderflow) pendingError = r.fault;
  return kZero;
}

Outcome Compute(Real48 x, Real48 y, BinaryOp op) {
  switch (op) {
    case BinaryOp::Add: return Add(x, y);
    case BinaryOp::Subtract: return Subtract(x, y);
    case BinaryOp::Multiply: return Multiply(x, y);
    case BinaryOp::Divide: return Divide(x, y);
  }
  return {{}, kInvalidOperation};
}

Outcome Compute(Real48 x, UnaryOp op) {
  switch (op) {
    case UnaryOp::ArcTan: return ArcTangent(x);
    case UnaryOp::Cos: return Cosine(x);
    case UnaryOp::Sin: return Sine(x);
    case UnaryOp::Ln: return NaturalLog(x);
    case UnaryOp::Exp: return Exponential(x);
    case UnaryOp::Square: return Square(x);
    case UnaryOp::Sqrt: return SquareRoot(x);
  }
  return {{}, kInvalidOperation};
}

}  // namespace

Real48 GuardedBinary(Real48 x, Real48 y, BinaryOp op) {
  if (pendingError != 0) return kZero;
  return Keep(Compute(x, y, op));
}

Real48 GuardedUnary(Real48 x, UnaryOp op) {
  if (pendingError != 0) return kZero;
  return Keep(Compute(x, op));
}

Real48 GuardedRound(Real48 x) {
  if (pendingError != 0) return kZero;
  return Keep(RoundToWhole(x));
}

bool TakeError() {
  uint16_t e = pendingError;
  pendingError = 0;
  return e != 0;
}

}  // namespace eval
