// The expression evaluator: what the fractions program calls.
//
//   eval::Evaluation e = eval::EvaluateText(field);   // field: code page 437 text
//   if (e.failed) ...malformed, or a fault such as '1/0'...
//   else if (e.value == eval::Real48::FromInt(3)) ...
//
// The language: + - * / ^ (left associative), implicit multiplication ('2PI', '3(4+1)'),
// unary signs, the square sign "²", parentheses, decimal numbers with a point and an
// optional exponent ('2.5E-3'), the constant PI and one-argument functions FRAC ENT ABS
// HASARD ARRONDI RAC CAR SIN COS TAN ARCSIN ARCCOS ARCTAN ARGSH ARGCH ARGTH EXP LN LOG SH CH
// TH, in any case and with accents folded ('pi', 'Rac').
//
// Values are six-byte reals (real48.h), small values to copy freely:
//   Real48::FromInt(n)       an exercise's numerator or denominator, exactly
//   a == b, a < b, ...       exact comparisons by value
//   Multiply(a, b)           the product rounded to the format, as an Outcome: fault is
//                            kOverflow (and value 0) beyond the largest magnitude, so a
//                            check comparing two products should look at both faults
// Whole numbers and their sums, differences and products stay exact up to 2^40.
#pragma once

#include <string_view>

#include "fraction/evaluator/real48.h"

namespace eval {

struct Evaluation {
  Real48 value;  // 0 when failed
  bool failed;   // a parse error, or an arithmetic fault during the evaluation
};

// Parses and evaluates one text (its first 255 characters). Always returns; leaves no
// arithmetic fault pending and nothing allocated (parseError keeps the code of a failed
// parse, parser.h). "HASARD" draws from the program's pseudo-random generator
// (toolkit/system/random.h).
Evaluation EvaluateText(std::string_view text);

// Start-up of the evaluator: clears the parse error and any pending fault.
void StartEvaluator();

}  // namespace eval
