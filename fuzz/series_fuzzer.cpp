// The fractions program's series file: read into the exercise records, with the message a
// failure gives.
#include "formats/series/series_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile("SERIE.DAT", data, size);
  fuzz::ReadWithAndWithoutMemory(data, size, 4 * size + 256, [&](bool) {
    series::ExerciseTable exercises;
    const series::LoadResult result = series::LoadExercises(path, exercises);
    fuzz::Check(result.count >= 0 && result.count <= series::kMaxExercises,
                "more exercises than a series holds");
    fuzz::Check((result.failure == series::LoadResult::None) ==
                    series::LoadFailureText(result, path).empty(),
                "a failure without its message, or a message without a failure");
    for (const series::ExerciseRecord& r : exercises)
      if (r.questions)
        for (int i = 1; i <= r.questions->Count(); ++i) (void)r.questions->GetText(i);
  });
  return 0;
}
