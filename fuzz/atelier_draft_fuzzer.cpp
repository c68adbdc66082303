// The workshop's requests: a JSON body read as a matching exercise or a series, written
// in the programs' formats, with each line's field; what can be saved comes back through
// the programs' readers as it was sent.
#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "teacher/atelier/drafts.h"

namespace {

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto body = atelier::ParseBody(std::string_view(reinterpret_cast<const char*>(data), size), why);
  if (!body) {
    fuzz::Check(!why.empty(), "a body refused without a reason");
    return 0;
  }
  if (auto d = atelier::ParseMatchingDraft(*body, why)) {
    const atelier::DraftFile fac = atelier::MatchingFile(*d);
    fuzz::Check(fac.fieldOfLine.size() == 1 + 3 * d->pairs.size(), "a pair's lines miscounted");
    atelier::HelpFile(d->help);
    if (atelier::SaveProblems(*d).empty() && atelier::WriterProblems(*d).empty()) {
      const std::string path = fuzz::Scratch().Write("brouillon.fac", atelier::ExerciseBytes(*d));
      fuzz::Scratch().Write("brouillon.hlp", atelier::HelpBytes(d->help));
      atelier::MatchingDraft back =
          atelier::ReadMatching(path, fuzz::Scratch() / "brouillon.hlp", d->name);
      fuzz::Check(back.pairs.size() == d->pairs.size(), "a saved exercise reads back other pairs");
      fuzz::Check(back.help.size() == d->help.size(), "saved help reads back other pages");
      for (size_t i = 0; i < d->pairs.size(); ++i)
        if (d->pairs[i].first.find_first_not_of(" !-~") == std::string::npos)
          fuzz::Check(back.pairs[i].first == WithoutBlanks(d->pairs[i].first),
                      "an ASCII text reads back changed");
    }
  }
  if (auto s = atelier::ParseSeriesDraft(*body, why)) {
    const atelier::DraftFile dat = atelier::SeriesFile(*s);
    fuzz::Check(dat.Field(1).empty(), "the series draft's first line is a field's");
    if (atelier::SaveProblems(*s).empty() && atelier::WriterProblems(*s).empty()) {
      const std::string path = fuzz::Scratch().Write("brouillon.DAT", atelier::SeriesBytes(*s));
      atelier::SeriesDraft back = atelier::ReadSeries(path, fuzz::Scratch() / "aucune.hlp", s->name);
      fuzz::Check(back.exercises.size() == s->exercises.size(), "a saved series reads back other exercises");
    }
  }
  return 0;
}
