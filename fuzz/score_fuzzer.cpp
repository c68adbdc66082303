// Score files: the pupil, the records, a record looked up, the score browser's rows, and
// a result saved into the file as a finished run does; the record must then read back
// with one more attempt and the better of the two scores.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "toolkit/shell/score_file.h"
#include "toolkit/shell/score_page.h"

namespace {

constexpr char kCode[] = "FUZZ";

void ReadEverything() {
  tk::PupilHeader header;
  tk::ReadPupilHeader(kCode, header);
  std::vector<tk::ScoreRecord> records;
  tk::ReadScoreRecords(kCode, header, [&](const tk::ScoreRecord& r) { records.push_back(r); });
  tk::ScoreRecord missing;
  missing.exercise = "absent";
  missing.program = "AUCUN";
  tk::FindScoreRecord(kCode, missing, header);
  if (!records.empty()) {
    tk::ScoreRecord first = records.front();
    tk::FindScoreRecord(kCode, first, header);
  }
  auto* page = new tk::ScorePage(kCode, "");
  if (page) {
    for (int line = 1; line <= 10; ++line) (void)page->LineText(line);
    tk::DestroyView(page);
  }
}

void SaveOneResult(bool limitedMemory) {
  tk::ScoreRecord before;
  before.exercise = "addition";
  before.program = "TRIALIEN";
  tk::PupilHeader pupil;
  const bool readable = tk::FindScoreRecord(kCode, before, pupil) == tk::ScoreFileResult::Ok;
  tk::ScoreRecord result = before;
  result.best = 60;
  if (tk::UpdateScoreRecord(kCode, result, pupil) != tk::ScoreFileResult::Ok) return;
  if (limitedMemory) return;  // reading it back may fail for want of memory
  fuzz::Check(readable, "a save into a file that could not be read");
  tk::ScoreRecord after = before;
  fuzz::Check(tk::FindScoreRecord(kCode, after, pupil) == tk::ScoreFileResult::Ok,
              "a saved file that cannot be read");
  const int16_t counted = before.attempts < INT16_MAX ? int16_t(before.attempts + 1) : INT16_MAX;
  fuzz::Check(after.attempts == counted, "the attempt is not counted once");
  fuzz::Check(after.best == std::max<int16_t>(before.best, 60), "the best score is not kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Score files live in the current directory; the fuzzer's own paths stay as given.
  const test_support::InDirectory inScratch(fuzz::Scratch().path());
  fuzz::ReadWithAndWithoutMemory(data, size, 2 * size + 1024, [&](bool limited) {
    fuzz::InputFile(tk::ScoreFileName(kCode), data, size);
    ReadEverything();
    SaveOneResult(limited);
    // Whatever a save left beside the file goes too, so that each input starts alike.
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::Scratch().path()))
      std::filesystem::remove_all(entry.path());
  });
  return 0;
}
