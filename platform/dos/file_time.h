// File time stamps: the DOS packed form (date in the high word, time in the low word, local
// time, two-second steps, years 1980 to 2107) and its broken-down form.
#pragma once

#include <cstdint>
#include <ctime>

namespace dos {

struct DateTime {
  uint16_t year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Fields outside the DOS ranges are clamped into them; seconds go down to an even number.
uint32_t PackTime(const DateTime& t);
DateTime UnpackTime(uint32_t packed);

// From and to the system's clock, in local time; times before 1980 become 1980-01-01
// 00:00:00 and times after 2107 become 2107-12-31 23:59:58.
uint32_t PackSystemTime(std::time_t t);
std::time_t SystemTimeOf(uint32_t packed);
// The system's clock now, packed (local time).
uint32_t PackedNow();

}  // namespace dos
