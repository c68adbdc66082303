// The parser of typed expressions: folding, tokens and the grammar, from text to tree.
//
//   sum    = term { ("+" | "-") term }
//   term   = power { ("*" | "/") power | power }     the second form: implicit multiplication
//   power  = factor { "^" factor }                   left associative: 2^3^2 = (2^3)^2
//   factor = ( end of text: error 4 | "+" power | "-" power | "(" sum ")" | number | name )
//            [ "²" ]
//
// Blanks (code 32 only) may stand between tokens. A name is a letter, then letters and
// digits; a function name must be followed by "(" sum ")". A number is digits, optionally
// "." and digits, optionally "E", a sign and digits (an "E" after digits is always taken as
// the exponent letter). Parsing stops after one sum: a ")" that closes nothing ends it, and
// what follows is ignored.
#pragma once

#include <cstdint>
#include <string_view>

#include "fraction/evaluator/expr_node.h"
#include "fraction/evaluator/fold.h"
#include "fraction/evaluator/name_table.h"

namespace eval {

// Codes of parseError.
enum ParseErrorCode : uint8_t {
  kParseOk = 0,
  kParseOutOfMemory = 1,        // a tree node could not be allocated
  kParseUnexpectedEnd = 4,      // the text ends where an operand is expected
  kParseMissingParenthesis = 6, // no ")" after a sum or an argument, or no "(" after a function
  kParseUnknownName = 7,        // a name not in the table, or no table at all
  kParseBadNumber = 8,          // a number token the decimal conversion rejects
  kParseBadCharacter = 9,       // a character that cannot start an operand
  kParseBadNameKind = 10,       // a name whose entry cannot stand in an expression
};

// The first error of the last parse; kParseOk when it succeeded.
extern uint8_t parseError;

// The longest number token; a longer one is rejected (kParseBadNumber).
inline constexpr size_t kNumberTokenCapacity = 80;
// Only this many characters of a text are read.
inline constexpr size_t kTextCapacity = 255;

// Clears parseError, parses the folded text (its first 255 characters; the caller's text
// is not changed) and answers the tree, or none with parseError set; no partial tree is
// left behind. names may be none: then every name is unknown.
ExprNode* ParseExpression(std::string_view text, const NameTable* names);

}  // namespace eval
