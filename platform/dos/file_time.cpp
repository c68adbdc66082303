#include "platform/dos/file_time.h"

#include <algorithm>

namespace dos {
namespace {
uint16_t Clamp(int v, int lo, int hi) { return uint16_t(std::clamp(v, lo, hi)); }
}  // namespace

uint32_t PackTime(const DateTime& t) {
  // Year, month and day take 7, 4 and 5 bits: 2024-03-05 gives 44 << 9 | 3 << 5 | 5 = 5865h.
  uint32_t date = uint32_t(Clamp(t.year, 1980, 2107) - 1980) << 9 |
                  uint32_t(Clamp(t.month, 1, 12)) << 5 | Clamp(t.day, 1, 31);
  uint32_t time = uint32_t(Clamp(t.hour, 0, 23)) << 11 | uint32_t(Clamp(t.minute, 0, 59)) << 5 |
                  Clamp(t.second, 0, 59) / 2;
  return date << 16 | time;
}

// Nothing is checked here: a packed 0 gives month 0 and day 0.
DateTime UnpackTime(uint32_t packed) {
  DateTime t;
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  t.year = uint16_t(1980 + (date >> 9));
  t.month = uint16_t((date >> 5) & 15);
  t.day = uint16_t(date & 31);
  t.hour = uint16_t(time >> 11);
  t.minute = uint16_t((time >> 5) & 63);
  t.second = uint16_t((time & 31) * 2);
  return t;
}

uint32_t PackSystemTime(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return PackTime({});
  int year = local.tm_year + 1900;
  // Clamping the year alone would keep the month and day, turning 1975-06-15 into 1980-06-15
  // instead of the first of January.
  if (year < 1980) return PackTime({});
  if (year > 2107) return PackTime({2107, 12, 31, 23, 59, 58});
  return PackTime({uint16_t(year), uint16_t(local.tm_mon + 1), uint16_t(local.tm_mday),
                   uint16_t(local.tm_hour), uint16_t(local.tm_min), uint16_t(local.tm_sec)});
}

uint32_t PackedNow() { return PackSystemTime(std::time(nullptr)); }

std::time_t SystemTimeOf(uint32_t packed) {
  DateTime d = UnpackTime(packed);
  std::tm local{};
  local.tm_year = d.year - 1900;
  local.tm_mon = d.month - 1;
  local.tm_mday = d.day;
  local.tm_hour = d.hour;
  local.tm_min = d.minute;
  local.tm_sec = d.second;
  // A negative value lets mktime work out whether summer time applies.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace dos
