// The matching program's exercise file (.fac): read into its pool of lines, and the pairs
// drawn from it as a game does.
#include "fuzz/fuzz_input.h"
#include "toolkit/system/random.h"
#include "trialien/exercise_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile("exercice.fac", data, size);
  fuzz::ReadWithAndWithoutMemory(data, size, 4 * size + 256, [&](bool limited) {
    tk::SetRandomSeed(uint32_t(size));
    trialien::PairTable pairs;
    trialien::DrawPairsFromFile(path, pairs);
    // Short of memory a line may keep its blanks.
    for (const trialien::ElementPair& pair : pairs)
      fuzz::Check(limited || (pair.left.view().find(' ') == std::string_view::npos &&
                              pair.right.view().find(' ') == std::string_view::npos),
                  "a drawn element keeps a blank");
  });
  return 0;
}
