// The words read aloud for a text of an exercise, a series or a message: any bytes give
// words (UTF-8 in, UTF-8 out when the input was), without a crash and without growing
// beyond a bound.
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/speech/words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string words = speech::ToWords(text);
  // A digit becomes at most a few words: nothing grows without bound.
  fuzz::Check(words.size() <= 64 * size + 64, "words without bound");
  fuzz::Check(words.empty() || (words.front() != ' ' && words.back() != ' '),
              "blanks around the words");
  return 0;
}
