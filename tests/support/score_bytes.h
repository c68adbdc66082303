// Score files written byte by byte as the programs leave them, for tests to set up and to
// compare against: a 53-byte pupil header (three counted texts in fields of 20, 20 and 10
// characters), then 22-byte records (exercise and program as counted texts of 8 characters,
// attempts and best score as 16-bit little-endian numbers). Written here independently of
// the toolkit's own encoder, so that the tests check it. Texts are code page 437 bytes;
// `fill` is what a field holds after its text (files from the PC hold whatever was in
// memory there).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace test_support {

// A length byte, then `capacity` bytes: the text, cut to the field, then `fill`.
inline std::string CountedField(std::string_view text, size_t capacity, uint8_t fill = 0) {
  std::string field(capacity + 1, char(fill));
  field[0] = char(text.size());
  field.replace(1, std::min(text.size(), capacity), text.substr(0, capacity));
  return field;
}

// 16-bit little-endian; negative values in two's complement.
inline std::string Word16(int value) {
  const uint16_t v = uint16_t(value);
  return {char(v & 0xFF), char(v >> 8)};
}

inline std::string HeaderBytes(std::string_view surname, std::string_view firstName,
                               std::string_view className, uint8_t fill = 0) {
  return CountedField(surname, 20, fill) + CountedField(firstName, 20, fill) +
         CountedField(className, 10, fill);
}

inline std::string RecordBytes(std::string_view exercise, std::string_view program,
                               int attempts, int best, uint8_t fill = 0) {
  return CountedField(exercise, 8, fill) + CountedField(program, 8, fill) + Word16(attempts) +
         Word16(best);
}

}  // namespace test_support
