// The function library of the expression language, with the operators that are not plain
// guarded arithmetic. Every step that can fault is guarded (guard.h): a fault gives 0 and
// stays pending, and every later step gives 0. Angles are in radians.
#pragma once

#include "fraction/evaluator/real48.h"

namespace eval {

// The six-byte reals nearest to pi and pi/2.
inline constexpr Real48 kPi = RoundToFormat(3.14159265358979323846).value;
inline constexpr Real48 kHalfPi = RoundToFormat(1.57079632679489661923).value;

// The French names of the language, as their functions.
Real48 Frac(Real48 x);     // "FRAC": x - Int(x), Int toward zero (FRAC(-2.5) = -0.5)
Real48 Ent(Real48 x);      // "ENT": the largest whole number not above x (ENT(-2.5) = -3)
Real48 Abs(Real48 x);      // "ABS"
Real48 Hasard(Real48 x);   // "HASARD": x times a fresh pseudo-random real in [0, 1)
Real48 Arrondi(Real48 x);  // "ARRONDI": GuardedRound
Real48 Rac(Real48 x);      // "RAC": square root
Real48 Car(Real48 x);      // "CAR": x * x
Real48 Sin(Real48 x);      // "SIN"
Real48 Cos(Real48 x);      // "COS"
Real48 Tan(Real48 x);      // "TAN": SIN(x) / COS(x)
Real48 ArcSin(Real48 x);   // "ARCSIN"
Real48 ArcCos(Real48 x);   // "ARCCOS"
Real48 ArcTan(Real48 x);   // "ARCTAN", in (-pi/2, pi/2)
Real48 ArgSh(Real48 x);    // "ARGSH", odd: ARGSH(-x) = -ARGSH(x)
Real48 ArgCh(Real48 x);    // "ARGCH", faults for x < 1
Real48 ArgTh(Real48 x);    // "ARGTH", faults for x >= 1 and x <= -1
Real48 Exp(Real48 x);      // "EXP"
Real48 Ln(Real48 x);       // "LN", faults for x <= 0
Real48 Log(Real48 x);      // "LOG": LN(x) / LN(10)
Real48 Sh(Real48 x);       // "SH"
Real48 Ch(Real48 x);       // "CH"
Real48 Th(Real48 x);       // "TH"

// Unary minus: Negate (real48.h), never guarded.
// "^": whole exponents below 100 in magnitude by repeated guarded multiplication (exact
// when the result fits), any other as EXP(b * LN(a)). 0^0 = 1; 0^-1 faults; a negative
// base faults unless the exponent is whole and below 100.
Real48 Power(Real48 a, Real48 b);

}  // namespace eval
