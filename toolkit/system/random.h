// The program's single pseudo-random generator.
#pragma once

#include <cstdint>

namespace tk {

// Seeds from --seed when it was given, else from the time of day.
void Randomize();
void SetRandomSeed(uint32_t seed);
uint32_t RandomSeed();
// A whole number in 0 .. range - 1 (0 when range is 0).
uint32_t Random(uint32_t range);
// A real in [0, 1).
double RandomReal();

}  // namespace tk
