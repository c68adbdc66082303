#include "platform/dos/fault.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <signal.h>

namespace dos::fault {
namespace {

struct State {
  bool read = false;  // the environment was looked at
  int failAt = 0, err = 0, count = 0, times = 1;
};

State& state() {
  static State s;
  if (!s.read) {
    s.read = true;
    const char* spec = std::getenv("SUITE_FAULT");
    if (spec) {
      char* end = nullptr;
      long n = std::strtol(spec, &end, 10);
      struct {
        const char* name;
        int err;
      } const known[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
                         {"EROFS", EROFS}, {"EACCES", EACCES}};
      // For "3:ENOSPC" strtol stops at the colon with n = 3; an unknown name or a number below 1
      // arms nothing.
      if (end && *end == ':')
        for (const auto& k : known)
          if (std::strcmp(end + 1, k.name) == 0 && n > 0) {
            s.failAt = int(n);
            s.err = k.err;
          }
    }
  }
  return s;
}

}  // namespace

void Arm(int call, int err, int times) {
  State& s = state();
  s.failAt = call;
  s.err = err;
  s.times = times;
  s.count = 0;
}

void Disarm() { Arm(0, 0); }

int CallsCounted() { return state().count; }

bool Fails() {
  State& s = state();
  ++s.count;
  if (s.failAt == 0 || s.count < s.failAt || s.count >= s.failAt + s.times) return false;
  errno = s.err;
  return true;
}

const char* PointName(Point point) {
  switch (point) {
    case Point::Locked: return "locked";
    case Point::Commit: return "commit";
    case Point::Release: return "release";
  }
  return "";
}

namespace {
std::function<void(Point)>& hook() {
  static std::function<void(Point)> h;
  return h;
}
}  // namespace

void SetPauseHook(std::function<void(Point)> h) { hook() = std::move(h); }

void PauseAt(Point point) {
  if (hook()) hook()(point);
  static bool stopped = false;
  static const char* wanted = std::getenv("SUITE_PAUSE");
  if (!stopped && wanted && std::strcmp(wanted, PointName(point)) == 0) {
    stopped = true;
    raise(SIGSTOP);
  }
}

}  // namespace dos::fault
