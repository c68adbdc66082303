// What a child hears for a text on the screen: numbers, fractions, times, operators and
// abbreviations turned into the French words a teacher would say, just before synthesis.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace speech {

// `text` in UTF-8 (line breaks, character 13 included, join the lines); the words in UTF-8,
// separated by single blanks.
std::string ToWords(std::string_view text);

// A whole number in words ("quatre-vingt-un"); `feminine` for "une" before a feminine
// noun. Beyond 999 999 999 999, the digits one by one.
std::string NumberWords(uint64_t n, bool feminine = false);

// The ordinal ("cinquième", "vingt et unième"); 1 gives "premier".
std::string OrdinalWords(uint64_t n);

}  // namespace speech
