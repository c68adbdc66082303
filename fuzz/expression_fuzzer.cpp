// The fractions program's expression evaluator, on the text a pupil types (code page 437):
// it always answers, leaves no fault pending and nothing allocated, a failure has the value
// 0, and the same text (the generator seeded alike for HASARD) gives the same answer.
#include <string_view>

#include "fraction/evaluator/evaluator.h"
#include "fraction/evaluator/guard.h"
#include "fraction/evaluator/parser.h"
#include "fuzz/fuzz_input.h"
#include "toolkit/system/random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t baseline = tk::BytesInUse();
  eval::StartEvaluator();
  tk::SetRandomSeed(1);
  const eval::Evaluation e = eval::EvaluateText(text);
  fuzz::Check(eval::pendingError == 0, "a fault left pending");
  fuzz::Check(tk::BytesInUse() == baseline, "blocks left behind");
  fuzz::Check(!e.failed || e.value.IsZero(), "a failure with a value");
  fuzz::Check(eval::parseError == eval::kParseOk || e.failed, "a parse error that did not fail");
  tk::SetRandomSeed(1);
  const eval::Evaluation again = eval::EvaluateText(text);
  fuzz::Check(again.failed == e.failed && again.value.bytes() == e.value.bytes(),
              "the same text gave another answer");
  return 0;
}
