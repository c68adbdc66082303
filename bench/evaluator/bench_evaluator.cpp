// Evaluations per second of typical answer texts, on one core.
// Usage: bench_evaluator [seconds per text, default 0.5]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fraction/evaluator/evaluator.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs EvaluateText on text for about `seconds`; answers evaluations per second.
double Rate(std::string_view text, double seconds, bool& sound) {
  long count = 0;
  volatile double sink = 0;  // keeps the results alive
  auto start = Clock::now();
  std::chrono::duration<double> elapsed{};
  do {
    for (int i = 0; i < 1000; ++i) {
      eval::Evaluation e = eval::EvaluateText(text);
      sound = sound && !e.failed;
      sink = sink + e.value.ToDouble();
    }
    count += 1000;
    elapsed = Clock::now() - start;
  } while (elapsed.count() < seconds);
  return count / elapsed.count();
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 0.5;
  if (seconds <= 0) seconds = 0.5;
  const std::string_view texts[] = {"3", "2*3", "12/2", "RAC(16)", "2PI^2"};
  constexpr double kTarget = 1e6;
  double slowest = 0;
  bool sound = true;
  std::printf("%-10s %16s\n", "text", "evaluations/s");
  for (std::string_view text : texts) {
    double rate = Rate(text, seconds, sound);
    if (slowest == 0 || rate < slowest) slowest = rate;
    std::printf("%-10.*s %16.0f\n", int(text.size()), text.data(), rate);
  }
  std::printf("slowest %.0f/s, target %.0f/s: %s\n", slowest, kTarget,
              slowest > kTarget ? "met" : "NOT met");
  if (!sound) std::printf("an evaluation failed\n");
  return sound ? 0 : 1;
}
