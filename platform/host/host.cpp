#include "platform/host/host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/host/virtual_host.h"

namespace host {
namespace {
VirtualHost fallback;
Host* installed = nullptr;
DumpProvider dumper = nullptr;
Speaker* installedSpeaker = nullptr;
PointedTextProvider pointed = nullptr;
}  // namespace

void SetDumpProvider(DumpProvider provider) { dumper = provider; }
DumpProvider dumpProvider() { return dumper; }

void SetSpeaker(Speaker* speaker) { installedSpeaker = speaker; }
Speaker* speaker() { return installedSpeaker; }
void SetPointedTextProvider(PointedTextProvider provider) { pointed = provider; }
PointedTextProvider pointedTextProvider() { return pointed; }

WallTime Host::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  return {int64_t(secs), int(local.tm_gmtoff / 60)};
}

std::string Host::MachineName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "?";
  return name;
}

namespace {
// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}
}  // namespace

WallTime VirtualHost::Now() {
  // SUITE_DATE=YYYY-MM-DD moves the day, for tests that need runs on several days.
  int y = 2027, m = 1, d = 4;
  if (const char* env = std::getenv("SUITE_DATE")) {
    int yy = 0, mm = 0, dd = 0;
    if (std::sscanf(env, "%4d-%2d-%2d", &yy, &mm, &dd) == 3 && mm >= 1 && mm <= 12 && dd >= 1 &&
        dd <= 31)
      y = yy, m = mm, d = dd;
  }
  constexpr int kOffset = 60;  // Paris in winter
  int64_t day = DaysFromCivil(y, unsigned(m), unsigned(d)) + wrapped_;
  int64_t local = day * 86400 + int64_t(ticks) * 10 / 182;
  return {local - kOffset * 60, kOffset};
}

std::string VirtualHost::MachineName() {
  const char* env = std::getenv("SUITE_MACHINE");
  return env && *env ? env : "POSTE-TEST";
}

Host& current() { return installed ? *installed : fallback; }
void Install(Host* host) { installed = host; }

}  // namespace host
