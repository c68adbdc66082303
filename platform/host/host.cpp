#include "platform/host/host.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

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

namespace {
volatile sig_atomic_t endNoted = 0;
int wakePipe[2] = {-1, -1};

void OnSessionSignal(int signal) {
  NoteSessionEnd(signal == SIGHUP ? SessionEnd::kHangUp : SessionEnd::kTerminated);
}
}  // namespace

SessionEnd sessionEnd() { return SessionEnd(int(endNoted)); }

void NoteSessionEnd(SessionEnd why) {
  if (endNoted != 0 || why == SessionEnd::kNone) return;
  endNoted = sig_atomic_t(why);
  if (wakePipe[1] >= 0) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
    errno = saved;
  }
}

void CatchSessionEnd() {
  SessionEndWakeFd();  // made before any signal can come, never from the handler
  struct sigaction action {};
  action.sa_handler = OnSessionSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read or wait returns to look
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void StopCatchingSessionEnd() {
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
}

int SessionEndWakeFd() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    wakePipe[0] = wakePipe[1] = -1;
  return wakePipe[0];
}

int SessionEndExitCode(SessionEnd why) {
  switch (why) {
    case SessionEnd::kTerminated: return 128 + SIGTERM;
    case SessionEnd::kHangUp: return 128 + SIGHUP;
    case SessionEnd::kDisplayLost: return 1;
    default: return 0;
  }
}

void ResetSessionEnd() {
  endNoted = 0;
  if (wakePipe[0] >= 0) {
    char buf[16];
    while (read(wakePipe[0], buf, sizeof buf) > 0) {
    }
  }
}

Host& current() { return installed ? *installed : fallback; }
void Install(Host* host) { installed = host; }

}  // namespace host
