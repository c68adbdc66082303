// Decimal text to six-byte real: the conversion of number tokens.
#pragma once

#include <string_view>

#include "fraction/evaluator/real48.h"

namespace eval {

// Accepts digits, then optionally "." and any digits, then optionally "E" or "e", an
// optional "+" or "-" and at least one digit: '12', '12.', '12.5', '1E3', '2.5E-3', '1e+2'.
// The result is the decimal value correctly rounded to the format; a value below the
// smallest magnitude is 0. Faults: kInvalidFormat for any other text ('1E', '1E+', '.5',
// ''), kOverflow beyond the largest magnitude.
Outcome DecimalToReal(std::string_view text);

}  // namespace eval
