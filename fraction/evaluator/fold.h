// Character folding of the expression language, so that names may be typed in any case and
// with accents ('hasard', 'Pî').
#pragma once

#include <array>
#include <string_view>

#include "platform/text/cp437.h"

namespace eval {

namespace detail {
inline constexpr std::array<unsigned char, 256> kFolding = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  struct Group {
    std::string_view from;
    char to;
  };
  const Group groups[] = {{"à"_cp, 'A'}, {"éèêë"_cp, 'E'}, {"îï"_cp, 'I'},
                          {"ôö"_cp, 'O'}, {"ùûü"_cp, 'U'}, {"ç"_cp, 'C'}};
  for (const Group& g : groups)
    for (char c : g.from) t[static_cast<unsigned char>(c)] = g.to;
  return t;
}();
}  // namespace detail

// Code page 437: a à -> A; e é è ê ë -> E; i î ï -> I; o ô ö -> O; u ù û ü -> U; ç -> C;
// the other letters a-z to upper case; every other character unchanged (â, ä, ... too).
constexpr unsigned char FoldChar(unsigned char c) { return detail::kFolding[c]; }

}  // namespace eval
