// What the harnesses share: a scratch folder of the process, removed at its end, where an
// input becomes the file that the reader opens; checks that end the run as a crash; and
// the allocation service's count, which must come back after every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"
#include "toolkit/system/memory.h"

namespace fuzz {

inline const test_support::TempDir& Scratch() {
  static const test_support::TempDir dir;
  if (dir.path().empty()) {
    std::fprintf(stderr, "no scratch folder\n");
    std::abort();
  }
  return dir;
}

// The input as the file `name` of the scratch folder; its path.
inline std::string InputFile(const std::string& name, const uint8_t* data, size_t size) {
  return Scratch().Write(name, std::string(reinterpret_cast<const char*>(data), size));
}

inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// A number that follows the whole input (FNV-1a), to vary what a harness does with it.
inline uint32_t Hash(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// Runs `read` twice: with all the memory it wants, then with a budget of up to `spread`
// bytes more than is in use, chosen from the input, so that the readers' out-of-memory
// paths are taken too, at every point of a file. `read(limited)` is told which run it is.
// Every block must be back after each run.
template <class Read>
void ReadWithAndWithoutMemory(const uint8_t* data, size_t size, size_t spread, Read read) {
  const size_t baseline = tk::BytesInUse();
  read(false);
  Check(tk::BytesInUse() == baseline, "blocks of the allocation service left behind");
  tk::SetMemoryBudget(baseline + Hash(data, size) % (spread + 1));
  read(true);
  tk::SetMemoryBudget(std::nullopt);
  Check(tk::BytesInUse() == baseline, "blocks left behind when memory ran out");
}

}  // namespace fuzz
