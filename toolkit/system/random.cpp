#include "toolkit/system/random.h"

#include "platform/platform.h"

namespace tk {
namespace {
uint32_t seed = 0;

// A 32-bit linear congruential step: small, repeatable from one seed on every machine.
uint32_t Next() {
  seed = seed * 134775813u + 1u;
  return seed;
}
}  // namespace

void Randomize() {
  const auto& opt = platform::options().seed;
  SetRandomSeed(opt ? *opt : platform::TimeOfDayHundredths());
}

void SetRandomSeed(uint32_t s) { seed = s; }
uint32_t RandomSeed() { return seed; }

uint32_t Random(uint32_t range) {
  if (range == 0) return 0;
  return uint32_t((uint64_t(Next()) * range) >> 32);
}

double RandomReal() { return Next() / 4294967296.0; }

}  // namespace tk
