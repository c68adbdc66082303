// Pupils' journals: every line read as an entry or told as damaged; an entry read back
// from its own line must be the same entry; and an entry added after the input must come
// back whole after whatever the input held.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "toolkit/shell/journal.h"

namespace {

constexpr char kCode[] = "FUZZ";

bool Same(const tk::JournalEntry& a, const tk::JournalEntry& b) {
  return a.seconds == b.seconds && a.offsetMinutes == b.offsetMinutes && a.machine == b.machine &&
         a.program == b.program && a.exercise == b.exercise && a.end == b.end &&
         a.score == b.score && a.saved == b.saved && a.duration == b.duration &&
         a.detail == b.detail;
}

void ReadAndAppend(const std::string& dir) {
  const std::string path = dir + "/" + tk::JournalFileName(kCode);
  std::vector<tk::JournalEntry> before;
  std::vector<tk::JournalProblem> problems;
  bool read = tk::ReadJournalFile(path, [&](tk::JournalEntry& e) { before.push_back(e); },
                                  &problems) == tk::ScoreFileResult::Ok;
  for (const tk::JournalEntry& e : before) {
    std::string line = tk::FormatJournalLine(e);
    tk::JournalEntry back;
    std::string why;
    fuzz::Check(line.find('\n') == line.size() - 1, "an entry written on more than one line");
    fuzz::Check(tk::ParseJournalLine(line.substr(0, line.size() - 1), back, why),
                "an entry's own line is not read back");
    // Texts only lose their line breaks when written, which a read entry has none of.
    fuzz::Check(Same(back, e), "an entry read back differs");
  }
  if (!read) return;
  tk::JournalEntry added = before.empty() ? tk::JournalEntry{} : before.back();
  added.program = "FRACTION";
  added.end = "réussi";
  added.saved = "oui";
  added.machine = "POSTE";
  if (tk::AppendJournal(dir, kCode, added) != tk::ScoreFileResult::Ok) return;
  std::vector<tk::JournalEntry> after;
  for (const std::string& name : tk::JournalFiles(dir, kCode))
    tk::ReadJournalFile(dir + "/" + name, [&](tk::JournalEntry& e) { after.push_back(e); });
  fuzz::Check(after.size() == before.size() + 1, "an entry was lost or made up by an append");
  fuzz::Check(!after.empty() && Same(after.back(), added), "the entry added is not the last one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = fuzz::Scratch().path();
  fuzz::InputFile(tk::JournalFileName(kCode), data, size);
  ReadAndAppend(dir);
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
  return 0;
}
