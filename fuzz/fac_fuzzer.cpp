// The matching program's exercise file (.fac): read into its pool of lines, and records
// taken out of it from starts spread as a game's draw spreads them.
#include "formats/fac/fac_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile("exercice.fac", data, size);
  fuzz::ReadWithAndWithoutMemory(data, size, 4 * size + 256, [&](bool limited) {
    fac::Pool pool = fac::ReadPool(path);
    if (!pool) return;
    uint32_t state = uint32_t(size);
    for (int drawn = 0; drawn < 10 && pool->Count() > 1; ++drawn) {
      state = state * 1103515245u + 12345u;
      const int count = pool->Count();
      const int start = int(count > 3 ? (state >> 8) % uint32_t(count - 3) : 0) + 1;
      fac::Pair pair;
      if (!fac::TakeRecord(*pool, start, pair)) break;
      fuzz::Check(pool->Count() < count, "a record taken that leaves the pool as it was");
      // Short of memory a line may keep its blanks.
      fuzz::Check(limited || (pair.left.view().find(' ') == std::string_view::npos &&
                              pair.right.view().find(' ') == std::string_view::npos),
                  "a drawn element keeps a blank");
    }
  });
  return 0;
}
