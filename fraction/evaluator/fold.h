// Character folding of the expression language, so that names may be typed in any case and
// with accents ('hasard', 'Pî').
#pragma once

namespace eval {

// Code page 437: a à -> A; e é è ê ë -> E; i î ï -> I; o ô ö -> O; u ù û ü -> U; ç -> C;
// the other letters a-z to upper case; every other character unchanged (â, ä, ... too).
unsigned char FoldChar(unsigned char c);

}  // namespace eval
