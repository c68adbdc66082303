#include "platform/platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <climits>

#include "platform/text/cp437.h"

// Sanitizer builds check for leaks at exit; _Exit skips that check, so Exit asks for it.
#if defined(__SANITIZE_ADDRESS__)
#define SUITE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_LEAK_CHECK 1
#endif
#endif
#ifdef SUITE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace detail {
Options options;
std::vector<std::string> params{""};
}  // namespace detail

const Options& options() { return detail::options; }

int ParamCount() { return int(detail::params.size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || index >= int(detail::params.size())) return {};
  return detail::params[index];
}

void SetParams(std::vector<std::string> params) {
  if (params.empty()) params.emplace_back();
  detail::params = std::move(params);
}

std::string ExecutablePath() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return {};
  return std::string(buf, size_t(n));
}

uint32_t LocalMsSinceMidnight() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  int sec = local.tm_sec < 59 ? local.tm_sec : 59;
  return uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + sec) * 1000 +
                  ts.tv_nsec / 1000000);
}

host::WallTime Now() { return host::current().Now(); }
std::string MachineName() { return host::current().MachineName(); }

namespace {
std::vector<void (*)()>& Hooks() {
  // Never destroyed: the hooks run from atexit, after static destructors may have run.
  static auto* hooks = new std::vector<void (*)()>;
  return *hooks;
}
void RunHooks() {
  auto& hooks = Hooks();
  while (!hooks.empty()) {
    auto hook = hooks.back();
    hooks.pop_back();
    hook();
  }
}
struct AtExit {
  AtExit() { std::atexit(RunHooks); }
} atExit;
}  // namespace

void AddExitHook(void (*hook)()) { Hooks().push_back(hook); }

void RemoveExitHook(void (*hook)()) {
  auto& hooks = Hooks();
  hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end());
}

void Exit(int code) {
  RunHooks();
  std::fflush(stdout);
  std::fflush(stderr);
#ifdef SUITE_LEAK_CHECK
  __lsan_do_leak_check();  // ends the process with the leak report when something leaked
#endif
  std::_Exit(code);
}

}  // namespace platform
