// Start-up and idle figures of trialien beside a bare SDL2 window, under Xvfb:
//   - time from start to the first visible window (polling xdotool),
//   - peak resident memory (VmHWM),
//   - processor time and wake-ups while waiting 10 s for input, and while a mouse button
//     is held still for 10 s,
//   - headless start to exit on a script of one Alt-X.
// Usage: bench_startup [RUNS]   (10 by default). Prints figures; judges nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sdl/tests/x_session.h"

namespace {

using namespace xsession;

const std::string kBare = BARE_WINDOW_PROGRAM;
const std::string kTrialien = std::string(SUITE_BIN_DIR) + "/trialien";

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Program {
  std::string name, path;
  std::vector<std::string> args;
};

// Ends a windowed program the way a person does (its window gets Alt-X); gives its exit
// code, or -1 when it had to be killed.
int Close(const Xdo& xdo, Process& p, unsigned long window) {
  if (window) {
    xdo.Focus(window);
    xdo.Do({"key", "alt+x"});
  }
  int code = -1;
  if (!p.WaitExit(Ms(5000), code)) {
    p.Kill();
    return -1;
  }
  return code;
}

// Milliseconds from start to a visible window; -1 when none came.
double FirstWindow(const Xvfb& x, const Xdo& xdo, const Program& prog, const TempDir& dir) {
  Process p;
  auto t0 = Clock::now();
  if (!p.Start(prog.path, prog.args, x.Env(), {}, dir / "err", dir.path())) return -1;
  unsigned long window = xdo.WaitWindow(p.pid(), Ms(10000), Ms(1));
  double ms = MsSince(t0);
  Close(xdo, p, window);
  return window ? ms : -1;
}

// Processor use and wake-ups of a running process over a stretch of time.
struct Activity {
  double percent = -1, wakeUps = -1;  // % of a core; per second
};
Activity Watch(pid_t pid, Ms stretch) {
  Activity a;
  const double cpu0 = CpuSeconds(pid);
  const long sleeps0 = Sleeps(pid);
  auto t0 = Clock::now();
  std::this_thread::sleep_for(stretch);
  const double cpu1 = CpuSeconds(pid);
  const long sleeps1 = Sleeps(pid);
  const double wall = MsSince(t0) / 1000;
  if (cpu0 >= 0 && cpu1 >= 0) a.percent = 100 * (cpu1 - cpu0) / wall;
  if (sleeps0 >= 0 && sleeps1 >= 0) a.wakeUps = double(sleeps1 - sleeps0) / wall;
  return a;
}

struct Steady {
  double peakMb = -1;
  Activity idle, held;  // waiting for the pupil; a mouse button held still
  int exitCode = -1;
};

Steady Measure(const Xvfb& x, const Xdo& xdo, const Program& prog, const TempDir& dir) {
  Steady s;
  Process p;
  if (!p.Start(prog.path, prog.args, x.Env(), {}, dir / "err", dir.path())) return s;
  unsigned long window = xdo.WaitWindow(p.pid(), Ms(10000), Ms(5));
  if (!window) {
    p.Kill();
    return s;
  }
  std::this_thread::sleep_for(Ms(1000));  // the first screen drawn, waiting for the pupil
  s.idle = Watch(p.pid(), Ms(10000));
  // The left button pressed on the title of trialien's first window (a press outside it
  // would close it) and held there.
  const std::string id = std::to_string(window);
  if (xdo.Do({"mousemove", "--window", id, "300", "172", "mousedown", "1"})) {
    std::this_thread::sleep_for(Ms(500));
    s.held = Watch(p.pid(), Ms(10000));
    xdo.Do({"mouseup", "1"});
  }
  s.peakMb = double(PeakResidentKb(p.pid())) / 1024;
  s.exitCode = Close(xdo, p, window);
  return s;
}

std::string Figure(double v, const char* format = "%.1f") {
  if (v < 0) return "failed";
  char s[32];
  std::snprintf(s, sizeof s, format, v);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::string why = WhyNoSession(false);
  if (!why.empty()) {
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    return 1;
  }
  Xvfb x;
  std::string error;
  if (!x.Start(1280, 1024, error)) {
    std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
    return 1;
  }
  Xdo xdo(x);
  xdo.Do({"mousemove", "1279", "1023"});
  TempDir dir;
  const Program bare{"bench_bare_window", kBare, {}};
  const Program trialien{"trialien", kTrialien, {"--scale=1"}};

  // Resolution of the window polling: one xdotool search.
  std::vector<double> probe;
  for (int i = 0; i < 10; ++i) {
    auto t0 = Clock::now();
    RunTool(FindOnPath("xdotool"), {"search", "--onlyvisible", "--name", "none"}, x.Env());
    probe.push_back(MsSince(t0));
  }

  std::vector<double> bareFirst, trialienFirst;
  for (int i = 0; i < runs; ++i) {  // alternated, so that both see the same machine
    double b = FirstWindow(x, xdo, bare, dir), t = FirstWindow(x, xdo, trialien, dir);
    if (b >= 0) bareFirst.push_back(b);
    if (t >= 0) trialienFirst.push_back(t);
  }
  Steady bareSteady = Measure(x, xdo, bare, dir);
  Steady trialienSteady = Measure(x, xdo, trialien, dir);

  // Headless: a script that only quits.
  WriteFile(dir / "quit.txt", "key Alt-X\n");
  std::vector<double> headless;
  int headlessCode = -1;
  for (int i = 0; i < runs; ++i) {
    Process p;
    auto t0 = Clock::now();
    if (!p.Start(kTrialien, {"--script=quit.txt"}, {}, {}, dir / "err", dir.path())) break;
    if (!p.WaitExit(Ms(10000), headlessCode)) {
      p.Kill();
      break;
    }
    headless.push_back(MsSince(t0));
  }

  double bareMs = bareFirst.empty() ? -1 : Median(bareFirst);
  double trialienMs = trialienFirst.empty() ? -1 : Median(trialienFirst);
  std::printf("Start-up under Xvfb %s, %d runs each, medians (window polled with xdotool, "
              "one poll %.1f ms)\n\n",
              x.display().c_str(), runs, Median(probe));
  std::printf("%-40s %18s %12s   %s\n", "", "bench_bare_window", "trialien", "target for trialien");
  std::printf("%-40s %18s %12s   %s", "first window visible (ms)", Figure(bareMs).c_str(),
              Figure(trialienMs).c_str(), "within 10 ms of the bare window");
  if (bareMs >= 0 && trialienMs >= 0) std::printf(" (%+.1f ms)", trialienMs - bareMs);
  std::printf("\n%-40s %18s %12s   %s\n", "peak resident memory, VmHWM (MB)",
              Figure(bareSteady.peakMb).c_str(), Figure(trialienSteady.peakMb).c_str(),
              "under 16 MB");
  auto row = [](const char* what, double bare, double trialien, const char* target) {
    std::printf("%-40s %18s %12s   %s\n", what, Figure(bare, "%.2f").c_str(),
                Figure(trialien, "%.2f").c_str(), target);
  };
  row("processor while idle 10 s (% of a core)", bareSteady.idle.percent,
      trialienSteady.idle.percent, "under 1 %");
  row("wake-ups a second while idle", bareSteady.idle.wakeUps, trialienSteady.idle.wakeUps,
      "0");
  row("processor, a button held 10 s (%)", bareSteady.held.percent,
      trialienSteady.held.percent, "");
  row("wake-ups a second, a button held", bareSteady.held.wakeUps,
      trialienSteady.held.wakeUps, "the tick rate, 18.2");
  std::printf("%-40s %18s %12s   %s\n", "headless start to exit on Alt-X (ms)", "-",
              Figure(headless.size() == size_t(runs) ? Median(headless) : -1).c_str(),
              "under 30 ms");
  std::printf("\nexit codes: bare %d, trialien %d, headless trialien %d\n", bareSteady.exitCode,
              trialienSteady.exitCode, headlessCode);
  return 0;
}
