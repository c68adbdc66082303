// Score files: the pupil, the records, a record looked up, the score browser's rows, and
// a result saved into the file as a finished run does; the saved record must then read
// back with one more attempt.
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
    page->Destroy(true);
  }
}

void SaveOneResult(bool limitedMemory) {
  tk::ScoreRecord result;
  result.exercise = "addition";
  result.program = "TRIALIEN";
  result.best = 60;
  tk::PupilHeader pupil;
  if (tk::UpdateScoreRecord(kCode, result, pupil) != tk::ScoreFileResult::Ok) return;
  if (limitedMemory) return;  // reading it back may fail for want of memory
  tk::ScoreRecord stored;
  stored.exercise = result.exercise;
  stored.program = result.program;
  fuzz::Check(tk::FindScoreRecord(kCode, stored, pupil) == tk::ScoreFileResult::Ok,
              "a saved file that cannot be read");
  fuzz::Check(stored.attempts >= 1 && stored.best >= 60, "the saved result is not in the file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::current_path(fuzz::Scratch().path());  // score files live there
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
