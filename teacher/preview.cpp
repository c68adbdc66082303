#include "teacher/preview.h"

#include <algorithm>
#include <set>

#include "formats/series/series_file.h"
#include "fraction/dialog_layout.h"
#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "platform/text/cp437.h"
#include "teacher/paths.h"
#include "formats/help/help_pages.h"
#include "toolkit/shell/score_file.h"

namespace teacher {
namespace {

constexpr const char* kPupil = "APERCU";
constexpr int kTimeoutSeconds = 60;

// A throw-away class folder inside the output folder, holding the pupil's score file;
// removed with everything in it at the end.
class ScratchClass {
 public:
  explicit ScratchClass(const std::string& outDir) {
    // Takes the first number whose folder can be created: if .apercu-1 is taken, .apercu-2 is
    // tried. When all 999 fail, dir_ stays empty, which marks the object as unusable for Ready and
    // the destructor.
    for (int n = 1; n < 1000 && dir_.empty(); ++n) {
      std::string candidate = WithSlash(outDir) + ".apercu-" + std::to_string(n);
      if (dos::MakeDir(candidate) == dos::kOk) dir_ = WithSlash(candidate);
    }
    if (dir_.empty()) return;
    tk::PupilHeader pupil;
    pupil.surname = "ELEVE";
    pupil.firstName = "APERCU";
    tk::PupilHeader::Bytes bytes = pupil.ToBytes();
    if (!Put(tk::ScoreFileName(kPupil),
             std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
      dir_.clear();
  }
  ~ScratchClass() {
    if (dir_.empty()) return;
    dos::SearchRec rec;
    std::vector<std::string> names;
    // Names are collected before anything is deleted, so the search does not walk a folder that is
    // changing. Hidden files are asked for too, since RemoveDir needs an empty folder.
    for (int found = dos::FindFirst(dir_ + "*", dos::kHidden, rec); found == dos::kOk;
         found = dos::FindNext(rec))
      if (!(rec.attr & dos::kDirectory)) names.push_back(rec.name);
    for (const std::string& name : names) dos::DeleteFile(dir_ + name);
    dos::RemoveDir(dir_);
  }
  // A copy would share dir_, and the first destructor to run would delete the folder under the
  // other object.
  ScratchClass(const ScratchClass&) = delete;
  ScratchClass& operator=(const ScratchClass&) = delete;

  // False, with the reason, when the folder could not be made.
  bool Ready(const std::string& outDir, std::string& why) const {
    if (dir_.empty()) why = "impossible de préparer l'aperçu dans " + cp437::ToUtf8(outDir);
    return !dir_.empty();
  }
  const std::string& dir() const { return dir_; }
  // Needs a non-empty dir_; otherwise the name would be taken from the current directory.
  bool Put(const std::string& name, const std::string& bytes) const {
    return dos::ReplaceFile(dir_ + name, bytes) == dos::ReplaceResult::Ok;
  }

  // Runs the program with the script; true when it got through the script.
  bool Run(const std::string& program, std::vector<std::string> args, const std::string& script,
           int seed, std::string& why) const {
    if (!Put("apercu.txt", script)) {
      why = "impossible d'écrire dans le dossier de l'aperçu";
      return false;
    }
    args.push_back("--script=apercu.txt");
    args.push_back("--seed=" + std::to_string(seed));
    dos::ExecResult r = dos::Exec(program, args, dir_, dir_ + "sortie.txt", kTimeoutSeconds);
    if (r.error) {
      why = "impossible de lancer " + cp437::ToUtf8(program);
      return false;
    }
    // 3: the script ended with the program still running, as a preview leaves it.
    if (r.exitCode == 0 || r.exitCode == 3) return true;
    std::vector<std::string> lines;
    dos::ReadTextLines(dir_ + "sortie.txt", lines);
    why = cp437::ToUtf8(dos::SplitPath(program).name) +
          (r.timedOut ? " ne s'est pas terminé à temps" : " s'est arrêté (code " +
                                                             std::to_string(r.exitCode) + ")");
    if (!lines.empty()) why += " : " + cp437::ToUtf8(lines.front());
    return false;
  }

  // Moves a screenshot out to its place.
  bool Keep(const std::string& shot, const std::string& target, std::vector<std::string>& written,
            std::string& why) const {
    uint8_t attr = 0;
    // Checked before the old target is deleted, so a screenshot that was never drawn does not cost
    // the user an earlier picture.
    if (dos::GetAttributes(dir_ + shot, attr) != dos::kOk) {
      why = "l'écran " + shot + " n'a pas été dessiné";
      return false;
    }
    // A DOS rename does not replace an existing file, so the old picture goes first. The result is
    // ignored because usually there is none.
    dos::DeleteFile(target);
    if (dos::Rename(dir_ + shot, target) != dos::kOk) {
      why = "impossible d'écrire " + cp437::ToUtf8(target);
      return false;
    }
    written.push_back(target);
    return true;
  }

 private:
  std::string dir_;
};

std::string Target(const PreviewPlace& place, const std::string& path, const std::string& suffix) {
  return WithSlash(place.outDir) + dos::SplitPath(path).name + suffix + ".png";
}

}  // namespace

// Drops the leading parts both paths share, climbs once for each part left in `from`, then
// descends into `to`. From "/a/b/" to "/a/x/y.dat", one part is shared, giving "../x/y.dat". Equal
// paths give an empty string, and parts are compared case-sensitively.
std::string RelativePath(const std::string& from, const std::string& to) {
  auto parts = [](const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      // Empty parts are skipped, so a leading, doubled or final '/' adds no level to climb.
      if (end > start) out.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    return out;
  };
  std::vector<std::string> a = parts(from), b = parts(to);
  size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  std::string rel;
  for (size_t i = common; i < a.size(); ++i) rel += "../";
  for (size_t i = common; i < b.size(); ++i) rel += b[i] + (i + 1 < b.size() ? "/" : "");
  return rel;
}

bool PreviewMatching(const std::string& path, const PreviewPlace& place,
                     std::vector<std::string>& written, std::string& why) {
  ScratchClass scratch(place.outDir);
  if (!scratch.Ready(place.outDir, why)) return false;
  // The help pages, as F1 opens them on the first board, one screen a page.
  int helpPages = 0;
  if (place.withHelp) {
    const dos::PathParts parts = dos::SplitPath(path);
    const std::string help = parts.dir + parts.name.substr(0, 8) + ".hlp";
    if (IsFile(help)) helpPages = tk::HelpPages(help).Count();
  }
  for (int draw = 1; draw <= std::max(1, place.draws); ++draw) {
    std::string script = "wait 1\nscreenshot plateau.png\n";
    if (draw == 1 && helpPages > 0) {
      script += "key F1\n";
      for (int page = 1; page <= helpPages; ++page)
        script += "wait 1\nscreenshot aide-" + std::to_string(page) + ".png\n" +
                  (page < helpPages ? "key PgDn\n" : "");
    }
    // A path with a directory is read as it is given; the pupil's code comes last.
    if (!scratch.Run(place.programs + "trialien", {dos::FullPath(path), kPupil}, script,
                     place.seed + draw - 1, why))
      return false;
    const std::string suffix = draw == 1 ? "" : "-tirage-" + std::to_string(draw);
    if (!scratch.Keep("plateau.png", Target(place, path, suffix), written, why)) return false;
    for (int page = 1; draw == 1 && page <= helpPages; ++page)
      if (!scratch.Keep("aide-" + std::to_string(page) + ".png",
                        Target(place, path, "-aide-" + std::to_string(page)), written, why))
        return false;
  }
  return true;
}

bool PreviewSeries(const std::string& path, const PreviewPlace& place,
                   std::vector<std::string>& written, std::string& why) {
  ScratchClass scratch(place.outDir);
  if (!scratch.Ready(place.outDir, why)) return false;
  // The program looks for the pictures of a series beside it: a copy of the series in the
  // scratch folder names them by paths from the program's folder, where it looks last.
  std::set<int> pictureLines;
  std::vector<std::pair<int16_t, int16_t>> answers;
  series::ExerciseTable table;
  series::LoadResult loaded = series::LoadExercises(path, table, [&](const series::SeriesLine& l) {
    if (l.kind == series::kPictureKind && l.exercise >= 0) pictureLines.insert(l.number);
  });
  for (int i = 0; i < loaded.count; ++i)
    answers.emplace_back(table[size_t(i)].numerator, table[size_t(i)].denominator);
  if (loaded.count == 0) {
    why = "la série n'a aucun exercice";
    return false;
  }
  std::vector<std::string> lines;
  if (dos::ReadTextLines(path, lines) != dos::kOk) {
    why = "lecture impossible";
    return false;
  }
  const std::string programDir = dos::FullPath(place.programDir);
  std::string copy;
  for (size_t n = 1; n <= lines.size(); ++n) {
    std::string line = lines[n - 1];
    if (pictureLines.count(int(n))) {
      std::string picture(series::SplitLine(line).value);
      std::string found = FindPicture(path, picture, place.programDir);
      if (!found.empty()) line = series::WithValue(line, RelativePath(programDir, dos::FullPath(found)));
    }
    copy += cp437::ToUtf8(line) + "\r\n";
  }
  if (!scratch.Put("apercu.dat", copy)) {
    why = "impossible d'écrire dans le dossier de l'aperçu";
    return false;
  }
  std::string script;
  size_t shots = 0, exercise = 0;
  std::vector<size_t> taken;
  for (const auto& [numerator, denominator] : answers) {
    char shot[32];
    std::snprintf(shot, sizeof shot, "ecran-%02zu.png", ++exercise);
    std::string n = std::to_string(numerator), d = std::to_string(denominator);
    // An answer the fields cannot hold leaves the pupil at this exercise.
    const bool fits = int(n.size()) <= fraction::layout::kFieldCapacity &&
                      int(d.size()) <= fraction::layout::kFieldCapacity;
    const std::string answer = "type " + n + "\nkey Tab\ntype " + d + "\n";
    if (place.onlyExercise == 0 || int(exercise) == place.onlyExercise) {
      // With the answers, the screen shows the expected fraction in its fields.
      if (place.withAnswers && fits) script += answer;
      script += "wait 1\nscreenshot " + std::string(shot) + "\n";
      taken.push_back(exercise);
      ++shots;
      if (int(exercise) == place.onlyExercise) break;
      if (place.withAnswers && fits) {
        script += "key Enter\n";
        continue;
      }
    }
    if (!fits) break;
    script += answer + "key Enter\n";
  }
  // A series named with a folder is read as it is given.
  const std::string series = dos::FullPath(scratch.dir() + "apercu.dat");
  if (!scratch.Run(place.programs + "fraction", {series, kPupil}, script, place.seed, why))
    return false;
  if (place.onlyExercise > 0 && shots == 0) {
    why = "la série n'a pas d'exercice n° " + std::to_string(place.onlyExercise);
    return false;
  }
  for (size_t i : taken) {
    char shot[32], suffix[16];
    std::snprintf(shot, sizeof shot, "ecran-%02zu.png", i);
    std::snprintf(suffix, sizeof suffix, "-%02zu", i);
    if (!scratch.Keep(shot, Target(place, path, suffix), written, why)) return false;
  }
  return true;
}

}  // namespace teacher
