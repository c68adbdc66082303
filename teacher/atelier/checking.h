// The live checks and previews of a draft: written into the scratch folder in the
// programs' formats, checked by verifie's own checks and drawn by the programs themselves.
#pragma once

#include <string>
#include <vector>

#include "teacher/atelier/drafts.h"
#include "teacher/atelier/workshop.h"

namespace atelier {

// verifie's findings and the save problems, each beside its field.
std::vector<Notice> CheckDraft(Workshop& ws, const MatchingDraft& draft);
std::vector<Notice> CheckDraft(Workshop& ws, const SeriesDraft& draft);

// The board as the pupil will see it with this draw (PNG bytes); false with a reason.
bool PreviewBoard(Workshop& ws, const MatchingDraft& draft, int seed, std::string& png,
                  std::string& why);
// The screen of exercise `index` (from 0) of the series, as the pupil will see it.
bool PreviewExercise(Workshop& ws, const SeriesDraft& draft, size_t index, std::string& png,
                     std::string& why);

}  // namespace atelier
