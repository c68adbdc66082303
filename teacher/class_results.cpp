#include "teacher/class_results.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "toolkit/shell/score_file.h"
#include "toolkit/storage/dos_stream.h"
#include "teacher/paths.h"

namespace teacher {
namespace {

std::string Utf8(const tk::CountedString& text) { return cp437::GlyphsToUtf8(text.view()); }

std::string FolderName(std::string_view dir) {
  std::string full = dos::FullPath(dir);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  size_t slash = full.rfind('/');
  return cp437::ToUtf8(slash == std::string::npos ? full : full.substr(slash + 1));
}

std::string Bytes(size_t n) { return std::to_string(n) + (n > 1 ? " octets" : " octet"); }

// Reads one pupil's file; false when nothing of it can be used.
bool ReadPupil(const std::string& dir, const std::string& code, Pupil& pupil,
               std::vector<FileProblem>& problems) {
  const std::string name = tk::ScoreFileName(code);
  const std::string shown = cp437::ToUtf8(name);
  tk::PupilHeader header;
  tk::ScoreFileShape shape;
  std::vector<tk::ScoreRecord> records;
  int number = 0;
  std::vector<std::string> damaged;
  std::set<std::pair<std::string, std::string>> keys;
  tk::ScoreFileResult read = tk::ReadScoreFile(
      dir + name, header,
      [&](const tk::ScoreRecord& r) {
        ++number;
        // A run is recorded once it is finished, with a score of 0 to 100.
        if (r.attempts < 1 || r.best < 0 || r.best > 100) {
          damaged.push_back("l'enregistrement n° " + std::to_string(number) +
                            " est abîmé (essais " + std::to_string(r.attempts) +
                            ", meilleur " + std::to_string(r.best) + ") et n'est pas compté");
          return;
        }
        Result result{Utf8(r.program), Utf8(r.exercise), r.attempts, r.best};
        // The programs read and update the first record of a key only.
        if (!keys.emplace(result.program, result.exercise).second) {
          damaged.push_back("l'enregistrement n° " + std::to_string(number) +
                            " répète un exercice déjà noté : seul le premier compte");
          return;
        }
        pupil.results.push_back(std::move(result));
      },
      &shape);
  switch (read) {
    case tk::ScoreFileResult::Ok: break;
    case tk::ScoreFileResult::Unavailable:
      problems.push_back({shown, "illisible : " + DosReason(shape.dosError)});
      return false;
    default:
      if (shape.tooLarge)
        problems.push_back({shown, "abîmé : plus grand qu'un fichier score ne l'est jamais (plus de " +
                                       Bytes(tk::kMaxScoreFileSize) + "), il n'est pas lu"});
      else if (shape.dosError != 0)
        problems.push_back({shown, "erreur de lecture : " + DosReason(shape.dosError)});
      else if (shape.size < tk::kPupilHeaderSize)
        problems.push_back({shown, "trop court : " + Bytes(shape.size) + ", il en faut " +
                                       std::to_string(tk::kPupilHeaderSize) +
                                       " pour le nom de l'élève"});
      else
        problems.push_back({shown, "mémoire insuffisante pour le lire"});
      return false;
  }
  pupil.code = cp437::ToUtf8(code);
  pupil.surname = Utf8(header.surname);
  pupil.firstName = Utf8(header.firstName);
  pupil.className = Utf8(header.className);
  if (shape.trailing != 0)
    damaged.insert(damaged.begin(), "abîmé : " + Bytes(shape.trailing) +
                                        " après le dernier enregistrement complet (un "
                                        "enregistrement coupé, non compté)");
  for (std::string& why : damaged) problems.push_back({shown, std::move(why)});
  return true;
}

}  // namespace

std::string UpperCase(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    long u = cp437::DecodeUtf8(utf8.data(), utf8.size(), i);
    if (u < 0) u = 0xFFFD;
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) u -= 0x20;
    else if (u == 0xFF) u = 0x178;
    cp437::AppendUtf8(out, char32_t(u));
  }
  return out;
}

std::string Pupil::Name() const {
  std::string upper = UpperCase(surname);
  if (firstName.empty()) return upper;
  return upper.empty() ? firstName : upper + " " + firstName;
}

std::string Exercise::Label() const { return exercise.empty() ? program : program + " " + exercise; }

int Exercise::Average() const { return tried == 0 ? 0 : int((bestSum * 2 + tried) / (2 * tried)); }

const Exercise* ClassResults::Find(const std::string& program, const std::string& exercise) const {
  for (const Exercise& e : exercises)
    if (e.program == program && e.exercise == exercise) return &e;
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> SchoolExercises(const SchoolResults& s) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const ClassResults& c : s.classes)
    for (const Exercise& e : c.exercises) keys.emplace_back(e.program, e.exercise);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

ClassResults ReadClass(std::string_view dir) {
  ClassResults c;
  c.dir = std::string(dir);
  c.name = FolderName(dir);
  const std::string base = WithSlash(dir);
  tk::ScoreCodeList codes(base);
  for (int i = 1; i <= codes.Count(); ++i) {
    Pupil pupil;
    if (ReadPupil(base, codes.GetText(i).str(), pupil, c.problems))
      c.pupils.push_back(std::move(pupil));
  }
  // Columns by program, then by exercise.
  std::map<std::pair<std::string, std::string>, size_t> columns;
  for (const Pupil& p : c.pupils)
    for (const Result& r : p.results) columns.emplace(std::make_pair(r.program, r.exercise), 0);
  for (auto& [key, index] : columns) {
    index = c.exercises.size();
    c.exercises.push_back({key.first, key.second});
  }
  c.cell.assign(c.pupils.size(), std::vector<int>(c.exercises.size(), -1));
  for (size_t p = 0; p < c.pupils.size(); ++p)
    for (size_t r = 0; r < c.pupils[p].results.size(); ++r) {
      const Result& result = c.pupils[p].results[r];
      size_t e = columns[{result.program, result.exercise}];
      c.cell[p][e] = int(r);
      Exercise& ex = c.exercises[e];
      ++ex.tried;
      ex.bestSum += result.best;
      if (result.Succeeded()) ++ex.succeeded;
    }
  return c;
}

SchoolResults ReadFolder(std::string_view dir) {
  SchoolResults school;
  school.name = FolderName(dir);
  tk::ScoreCodeList codes(WithSlash(dir));
  if (codes.Count() > 0) {
    school.classes.push_back(ReadClass(dir));
    return school;
  }
  std::vector<std::string> subdirs;
  dos::SearchRec rec;
  for (int found = dos::FindFirst(WithSlash(dir) + "*", dos::kDirectory, rec); found == dos::kOk;
       found = dos::FindNext(rec))
    if ((rec.attr & dos::kDirectory) && rec.name != "." && rec.name != "..")
      subdirs.push_back(rec.name);
  std::sort(subdirs.begin(), subdirs.end());
  for (const std::string& sub : subdirs) {
    std::string path = WithSlash(dir) + sub;
    if (tk::ScoreCodeList(WithSlash(path)).Count() == 0) continue;
    school.classes.push_back(ReadClass(path));
  }
  school.isSchool = !school.classes.empty();
  if (!school.isSchool) school.classes.push_back(ReadClass(dir));  // an empty class
  return school;
}

std::string Today() {
  dos::DateTime t = dos::UnpackTime(dos::PackSystemTime(std::time(nullptr)));
  char text[40];  // room for any unsigned, so the compiler sees no cut
  std::snprintf(text, sizeof text, "%02u/%02u/%04u", unsigned(t.day), unsigned(t.month),
                unsigned(t.year));
  return text;
}

}  // namespace teacher
