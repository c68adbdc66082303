// Guarded arithmetic: the operations the expression tree uses. A fault never escapes:
// the faulty operation gives 0, the first fault's code is kept in pendingError, and while a
// fault is pending every guarded operation gives 0 without computing anything, until
// TakeError. A result below the smallest magnitude is 0 and is not a fault.
//
// The guard works by explicit checks: each primitive (real48.h) reports its fault instead
// of trapping, so nothing outside these operations is affected by them.
//
// Single thread: pendingError is one global for the whole program.
#pragma once

#include <cstdint>

#include "fraction/evaluator/real48.h"

namespace eval {

// Code of the first fault not yet taken (Fault values); 0 when none.
extern uint16_t pendingError;

enum class BinaryOp : uint8_t { Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };
enum class UnaryOp : uint8_t {
  ArcTan = 1, Cos = 2, Sin = 3, Ln = 4, Exp = 5, Square = 6, Sqrt = 7,
};

Real48 GuardedBinary(Real48 x, Real48 y, BinaryOp op);
Real48 GuardedUnary(Real48 x, UnaryOp op);
// Nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3); a value that
// does not fit a signed 32-bit integer faults with kInvalidOperation.
Real48 GuardedRound(Real48 x);
// Whether a fault was pending; clears it in both cases.
bool TakeError();

inline Real48 GuardedAdd(Real48 x, Real48 y) { return GuardedBinary(x, y, BinaryOp::Add); }
inline Real48 GuardedSubtract(Real48 x, Real48 y) {
  return GuardedBinary(x, y, BinaryOp::Subtract);
}
inline Real48 GuardedMultiply(Real48 x, Real48 y) {
  return GuardedBinary(x, y, BinaryOp::Multiply);
}
inline Real48 GuardedDivide(Real48 x, Real48 y) { return GuardedBinary(x, y, BinaryOp::Divide); }

inline Real48 GuardedArcTan(Real48 x) { return GuardedUnary(x, UnaryOp::ArcTan); }
inline Real48 GuardedCos(Real48 x) { return GuardedUnary(x, UnaryOp::Cos); }
inline Real48 GuardedSin(Real48 x) { return GuardedUnary(x, UnaryOp::Sin); }
inline Real48 GuardedLn(Real48 x) { return GuardedUnary(x, UnaryOp::Ln); }
inline Real48 GuardedExp(Real48 x) { return GuardedUnary(x, UnaryOp::Exp); }
inline Real48 GuardedSquare(Real48 x) { return GuardedUnary(x, UnaryOp::Square); }
inline Real48 GuardedSqrt(Real48 x) { return GuardedUnary(x, UnaryOp::Sqrt); }

}  // namespace eval
