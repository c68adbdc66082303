#include "teacher/atelier/checking.h"

#include <numeric>
#include <set>

#include "formats/series/series_file.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "teacher/checks.h"
#include "teacher/preview.h"

namespace atelier {
namespace {

constexpr const char* kNoName = "brouillo";

// The draft's name in the scratch folder, whatever the teacher typed so far: the name the
// programs would key it by (its first 8 characters), the characters a name cannot have
// left out.
std::string DraftName(const std::string& name) {
  std::string out;
  for (char c : name)
    if (out.size() < 8 && !ExerciseStore::NameProblem(std::string(1, c))) out += c;
  return out.empty() ? std::string(kNoName) : out;
}

// A finding as the teacher reads it: a draft still without a name has no file name to show.
std::string Shown(const std::string& message, const std::string& draftName) {
  if (!draftName.empty()) return message;
  std::string out = message;
  const std::string quoted = std::string("« ") + kNoName + ".hlp » ";
  if (size_t at = out.find(quoted); at != std::string::npos) out.erase(at, quoted.size());
  return out;
}

// The save problems that no finding already explains at the same field.
void AddSaveProblems(std::vector<Notice>& notices, const std::vector<Notice>& problems) {
  std::set<std::string> fields;
  for (const Notice& n : notices) fields.insert(n.field);
  for (const Notice& p : problems)
    if (!fields.count(p.field)) notices.push_back(p);
}

// The teacher's pictures that the series names go beside its draft, as they will lie
// beside the series; the bundled ones are found in the programs' folder.
void PutPictures(Workshop& ws, const SeriesDraft& draft) {
  for (const SeriesItem& e : draft.exercises) {
    const std::string picture = cp437::FromUtf8(e.picture);
    const dos::PathParts parts = dos::SplitPath(picture);
    if (!parts.dir.empty() || !dos::SameName(parts.ext, ".pcx") ||
        !ws.store.Exists(Kind::kPicture, Source::kClass, parts.name))
      continue;
    std::string bytes, why;
    if (ws.store.Read(Kind::kPicture, Source::kClass, parts.name, bytes, why))
      ws.scratch.Put(picture, bytes);
  }
}

}  // namespace

std::vector<Notice> CheckDraft(Workshop& ws, const MatchingDraft& draft) {
  std::vector<Notice> notices;
  ws.scratch.Clear();
  const std::string name = DraftName(draft.name);
  const DraftFile fac = MatchingFile(draft);
  const DraftFile help = HelpFile(draft.help);
  if (!ws.scratch.Put(name + ".fac", fac.bytes) ||
      (!draft.help.empty() && !ws.scratch.Put(name + ".hlp", help.bytes))) {
    notices.push_back({"paires", "vérification impossible : le dossier de travail n'est pas accessible"});
    return notices;
  }
  const std::string shown = name + ".fac";
  for (const teacher::Finding& f : teacher::CheckMatching(ws.scratch.dir() + shown, shown)) {
    std::string field;
    if (f.file == shown) {
      field = fac.Field(f.line);
      if (field.empty())
        field = f.message.rfind("pas de fichier d'aide", 0) == 0 ? "aide" : "paires";
    } else {
      field = help.Field(f.line);
      if (field.empty()) field = "aide";
    }
    notices.push_back({field, Shown(f.message, draft.name)});
  }
  AddSaveProblems(notices, SaveProblems(draft));
  return notices;
}

std::vector<Notice> CheckDraft(Workshop& ws, const SeriesDraft& draft) {
  std::vector<Notice> notices;
  ws.scratch.Clear();
  const std::string name = DraftName(draft.name);
  const DraftFile dat = SeriesFile(draft);
  PutPictures(ws, draft);
  const std::string shown = name + ".DAT";
  if (!ws.scratch.Put(shown, dat.bytes)) {
    notices.push_back({"exercices", "vérification impossible : le dossier de travail n'est pas accessible"});
    return notices;
  }
  for (const teacher::Finding& f :
       teacher::CheckSeries(ws.scratch.dir() + shown, shown, ws.store.bundledDir())) {
    std::string field = dat.Field(f.line);
    notices.push_back({field.empty() ? "exercices" : field, f.message});
  }
  AddSaveProblems(notices, SaveProblems(draft));
  return notices;
}

bool PreviewBoard(Workshop& ws, const MatchingDraft& draft, int seed, std::string& png,
                  std::string& why) {
  ws.scratch.Clear();
  const std::string name = DraftName(draft.name);
  if (!ws.scratch.Put(name + ".fac", MatchingFile(draft).bytes)) {
    why = "le dossier de travail n'est pas accessible";
    return false;
  }
  teacher::PreviewPlace place{ws.scratch.dir(), ws.programs, ws.store.bundledDir(), seed};
  std::vector<std::string> written;
  if (!teacher::PreviewMatching(ws.scratch.dir() + name + ".fac", place, written, why)) return false;
  if (!ws.scratch.Take(name + ".png", png)) {
    why = "l'écran n'a pas été dessiné";
    return false;
  }
  return true;
}

bool PreviewExercise(Workshop& ws, const SeriesDraft& draft, size_t index, std::string& png,
                     std::string& why) {
  if (index >= draft.exercises.size()) {
    why = "pas d'exercice n° " + std::to_string(index + 1);
    return false;
  }
  ws.scratch.Clear();
  const std::string name = DraftName(draft.name);
  PutPictures(ws, draft);
  if (!ws.scratch.Put(name + ".DAT", SeriesFile(draft).bytes)) {
    why = "le dossier de travail n'est pas accessible";
    return false;
  }
  // The whole series, answered up to this exercise: its number, points and colours are
  // those the pupil will have there.
  teacher::PreviewPlace place{ws.scratch.dir(), ws.programs, ws.store.bundledDir(), 1, int(index + 1)};
  std::vector<std::string> written;
  if (!teacher::PreviewSeries(ws.scratch.dir() + name + ".DAT", place, written, why)) return false;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "-%02d.png", int(index + 1));
  if (!ws.scratch.Take(name + suffix, png)) {
    why = "l'écran n'a pas été dessiné";
    return false;
  }
  return true;
}

}  // namespace atelier
