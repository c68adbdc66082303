#include "teacher/class_results.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "teacher/paths.h"
#include "toolkit/shell/score_file.h"
#include "toolkit/system/files.h"

namespace teacher {
namespace {

constexpr std::string_view kFractions = "FRACTION";  // keys its records by the program alone

std::string Utf8(const tk::CountedString& text) { return cp437::GlyphsToUtf8(text.view()); }

// The folder's name as the file system has it (UTF-8): code page 437 has no "–" of
// "CM2 – Bézier".
std::string FolderName(std::string_view dir) {
  std::string full = dos::HostPath(dir);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  size_t slash = full.rfind('/');
  std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    full = dos::FullPath(dir);
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    slash = full.rfind('/');
    return cp437::ToUtf8(slash == std::string::npos ? full : full.substr(slash + 1));
  }
  return name;
}

// French keeps the singular for 0 as well as 1: "0 octet", "1 octet", "2 octets".
std::string Bytes(size_t n) { return std::to_string(n) + (n > 1 ? " octets" : " octet"); }

// The names (code page 437) of the files of `dir` matching `pattern`, and the DOS error of
// a folder that cannot be listed (0 otherwise).
int ListFiles(std::string_view dir, const char* pattern, uint8_t attr, std::vector<std::string>& names) {
  dos::SearchRec rec;
  int found = dos::FindFirst(WithSlash(dir) + pattern, attr, rec);
  if (found != dos::kOk && found != 18) return found;
  for (; found == dos::kOk; found = dos::FindNext(rec))
    if (attr == 0 || ((rec.attr & dos::kDirectory) && rec.name[0] != '.')) names.push_back(rec.name);
  std::sort(names.begin(), names.end());
  return 0;
}

// A name typed at registration: letters, digits, punctuation and the accented letters of
// code page 437; no control character, box drawing or symbol, as in a file of random bytes.
bool PlausibleName(std::string_view cp437Text) {
  for (unsigned char c : cp437Text)
    if (!((c >= 0x20 && c < 0x7F) || (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xEF)))
      return false;
  return true;
}

// The exercise of a record from a journal's exercise file name: the name without its
// extension, cut to the record's 8 characters.
std::string RecordExercise(const std::string& file) {
  size_t dot = file.rfind('.');
  std::string stem = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  size_t chars = 0, i = 0;
  while (i < stem.size() && chars < 8) {
    cp437::DecodeUtf8(stem.data(), stem.size(), i);
    ++chars;
  }
  return stem.substr(0, i);
}

std::pair<std::string, std::string> ColumnOf(const tk::JournalEntry& e) {
  if (e.program == kFractions) return {e.program, e.exercise};
  return {e.program, RecordExercise(e.exercise)};
}

// The journals and their archives in the folder, by pupil code (in capitals), each pupil's
// oldest archive first, then the journal itself, then the files of entries waiting to be put
// into it (their key begins with kWaiting).
constexpr std::string_view kWaiting = "~~";
using JournalNames = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;
JournalNames ListJournals(std::string_view dir) {
  JournalNames byCode;
  std::vector<std::string> names;
  ListFiles(dir, "*.JNL", 0, names);
  std::string code, day;
  for (const std::string& name : names) {
    bool waiting = false;
    if (tk::JournalFileOf(name, code, day, &waiting))
      byCode[code].emplace_back(waiting ? std::string(kWaiting) + name : day.empty() ? "~" : day, name);
  }
  for (auto& [c, files] : byCode) std::sort(files.begin(), files.end());
  return byCode;
}

void TallyEntry(const tk::JournalEntry& entry, bool series, ItemTally& t);

// What a class's pupils' files are read into.
struct Reading {
  const Period& period;
  bool keepDetails;
  std::map<std::pair<std::string, std::string>, ItemTally>& tallies;
  std::vector<FileProblem>& problems;
};

// Reads the journal and archives of a pupil; damaged lines become problems.
void ReadJournal(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files,
                 Reading& reading, Pupil& pupil) {
  const Period& period = reading.period;
  std::vector<FileProblem>& problems = reading.problems;
  // A waiting entry that is also in the journal (the files of entries put into it are
  // removed just after) counts once: the lines of the journal are kept to tell.
  const bool anyWaiting = !files.empty() && files.back().first.rfind(kWaiting, 0) == 0;
  std::multiset<std::string> journalLines;
  for (const auto& [day, name] : files) {
    pupil.hasJournal = true;
    const bool waiting = day.rfind(kWaiting, 0) == 0;
    std::vector<tk::JournalProblem> damaged;
    int err = 0;
    tk::ScoreFileResult read = tk::ReadJournalFile(
        dir + name,
        [&](tk::JournalEntry& e) {
          if (anyWaiting) {
            std::string line = tk::FormatJournalLine(e);
            if (!waiting) {
              journalLines.insert(std::move(line));
            } else if (auto found = journalLines.find(line); found != journalLines.end()) {
              journalLines.erase(found);
              return;
            }
          }
          if (!period.Holds(e)) return;
          auto key = ColumnOf(e);
          if (!e.detail.empty()) {
            bool series = key.first == kFractions && !key.second.empty();
            TallyEntry(e, series, reading.tallies[key]);
          }
          if (reading.keepDetails) {
            pupil.journal.push_back(std::move(e));
          } else {
            // The details stay with the reader's entry, whose strings the next line reuses.
            std::vector<std::string> detail;
            detail.swap(e.detail);
            pupil.journal.push_back(std::move(e));
            e.detail.swap(detail);
          }
          pupil.journalKeys.push_back(std::move(key));
        },
        &damaged, &err);
    const std::string shown = cp437::ToUtf8(name);
    if (read == tk::ScoreFileResult::Unavailable)
      problems.push_back({shown, "illisible : " + DosReason(err)});
    else if (read != tk::ScoreFileResult::Ok)
      problems.push_back({shown, err ? "erreur de lecture : " + DosReason(err) : "trop grand pour être lu"});
    for (const tk::JournalProblem& p : damaged)
      problems.push_back({shown, "ligne " + std::to_string(p.line) + " abîmée (" + p.why + "), non comptée"});
  }
  // In date order, each key with its entry (a journal is written in order: seldom moved).
  std::vector<size_t> order(pupil.journal.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return pupil.journal[a].seconds < pupil.journal[b].seconds;
  });
  if (!std::is_sorted(order.begin(), order.end())) {
    std::vector<tk::JournalEntry> entries;
    std::vector<std::pair<std::string, std::string>> keys;
    for (size_t i : order) {
      entries.push_back(std::move(pupil.journal[i]));
      keys.push_back(std::move(pupil.journalKeys[i]));
    }
    pupil.journal = std::move(entries);
    pupil.journalKeys = std::move(keys);
  }
}

// The pupil's columns: the score file's records, joined by what the journal adds.
void MergeJournal(Pupil& pupil, const Period& period) {
  std::map<std::pair<std::string, std::string>, Result> fromJournal;
  int savedFractions = 0;
  for (size_t k = 0; k < pupil.journal.size(); ++k) {
    const tk::JournalEntry& e = pupil.journal[k];
    const auto& key = pupil.journalKeys[k];
    Result& r = fromJournal[key];
    if (r.program.empty()) {
      r.program = key.first;
      r.exercise = key.second;
    }
    r.fromJournal = true;
    ++r.attempts;
    r.best = std::max(r.best, e.score);
    if (e.program == kFractions && e.saved == "oui") ++savedFractions;
  }
  std::vector<Result> results;
  if (!period.Bounded())
    for (Result& r : pupil.results) {
      // Undated: the records count for the whole history only. The fractions' one record
      // sums up every series; it stays for the runs the journal does not hold.
      if (r.program == kFractions && r.exercise.empty()) {
        if (r.attempts > savedFractions) results.push_back(r);
        continue;
      }
      fromJournal.erase({r.program, r.exercise});
      results.push_back(std::move(r));
    }
  for (auto& [key, r] : fromJournal) results.push_back(std::move(r));
  pupil.results = std::move(results);
}

// Reads one pupil's file; false when nothing of it can be used.
bool ReadPupil(const std::string& dir, const std::string& fileName, Reading& reading,
               const JournalNames& journals, Pupil& pupil) {
  const Period& period = reading.period;
  std::vector<FileProblem>& problems = reading.problems;
  const std::string shown = cp437::ToUtf8(fileName);
  const std::string code = fileName.substr(0, fileName.rfind('.'));
  tk::PupilHeader header;
  tk::ScoreFileShape shape;
  int number = 0;
  std::vector<std::string> damaged;
  std::set<std::pair<std::string, std::string>> keys;
  tk::ScoreFileResult read = tk::ReadScoreFile(
      dir + fileName, header,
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
  if (!PlausibleName(header.surname.view()) || !PlausibleName(header.firstName.view()) ||
      !PlausibleName(header.className.view())) {
    problems.push_back({shown, "abîmé : le début du fichier n'est pas le nom d'un élève (ce n'est "
                               "pas un fichier score, ou il est endommagé)"});
    return false;
  }
  std::string upper;
  for (char c : code) upper += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  if (!tk::IsPupilCode(upper))
    problems.push_back({shown, "ce nom n'est pas un code d'élève (1 à 8 lettres sans accent, "
                               "chiffres ou _) : les programmes ne le trouvent pas ; ses "
                               "résultats sont comptés ici"});
  pupil.code = cp437::ToUtf8(tk::IsPupilCode(upper) ? upper : code);
  pupil.file = shown;
  pupil.surname = Utf8(header.surname);
  pupil.firstName = Utf8(header.firstName);
  pupil.className = Utf8(header.className);
  if (shape.trailing != 0)
    damaged.insert(damaged.begin(), "abîmé : " + Bytes(shape.trailing) +
                                        " après le dernier enregistrement complet (un "
                                        "enregistrement coupé, non compté)");
  for (std::string& why : damaged) problems.push_back({shown, std::move(why)});
  if (auto found = journals.find(upper); found != journals.end())
    ReadJournal(dir, found->second, reading, pupil);
  MergeJournal(pupil, period);
  return true;
}

ClassResults Unreadable(std::string_view dir, int err) {
  ClassResults c;
  c.dir = std::string(dir);
  c.name = FolderName(dir);
  c.unreadable = true;
  c.problems.push_back({c.name + "/", "dossier illisible : " + DosReasonInline(err)});
  return c;
}

ClassResults ReadClassFiles(std::string_view dir, const std::vector<std::string>& files,
                            const Period& period, bool keepDetails) {
  ClassResults c;
  c.dir = std::string(dir);
  c.name = FolderName(dir);
  c.period = period;
  const std::string base = WithSlash(dir);
  const JournalNames journals = ListJournals(dir);
  Reading reading{period, keepDetails, c.tallies, c.problems};
  for (const std::string& file : files) {
    Pupil pupil;
    if (ReadPupil(base, file, reading, journals, pupil)) {
      c.anyJournal |= pupil.hasJournal;
      c.pupils.push_back(std::move(pupil));
    }
  }
  std::stable_sort(c.pupils.begin(), c.pupils.end(),
                   [](const Pupil& a, const Pupil& b) { return a.code < b.code; });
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
  for (Pupil& p : c.pupils) {
    p.journalColumn.clear();
    for (const auto& key : p.journalKeys) {
      auto found = columns.find(key);
      p.journalColumn.push_back(found == columns.end() ? -1 : int(found->second));
    }
    p.journalKeys = {};
  }
  return c;
}

// "3 | faux : 1 / 3 | juste : 1 / 4 | 3" into its parts.
void Parts(std::string_view item, std::vector<std::string_view>& parts) {
  parts.clear();
  size_t at = 0;
  for (size_t bar = item.find('|'); bar != std::string_view::npos; bar = item.find('|', bar + 1))
    if (bar > at && item[bar - 1] == ' ' && bar + 1 < item.size() && item[bar + 1] == ' ') {
      parts.push_back(item.substr(at, bar - 1 - at));
      at = bar + 2;
    }
  parts.push_back(item.substr(at));
}

void TallyEntry(const tk::JournalEntry& entry, bool series, ItemTally& t) {
  thread_local std::vector<std::string_view> parts, wrong;
  ++t.runs;
  wrong.clear();  // a pair counts once a run
  for (const std::string& item : entry.detail) {
    Parts(item, parts);
    if (series) {
      int n = std::atoi(std::string(parts[0]).c_str());
      if (n <= 0) continue;
      HardItem& h = t.numbered[n];
      ++h.runs;
      bool missed = false;
      for (size_t i = 1; i + 1 < parts.size(); ++i) missed |= parts[i].substr(0, 4) == "faux";
      h.count += missed;
    } else {
      for (size_t i = 1; i < parts.size(); ++i)
        if (std::find(wrong.begin(), wrong.end(), parts[i]) == wrong.end()) wrong.push_back(parts[i]);
    }
  }
  for (std::string_view pair : wrong) {
    auto found = t.pairs.find(pair);
    if (found == t.pairs.end()) found = t.pairs.emplace(std::string(pair), HardItem{}).first;
    ++found->second.count;
  }
}

}  // namespace

// Bytes that don't decode become U+FFFD. Capitals lie 0x20 below their small letters: é, U+00E9,
// gives É, U+00C9. Two codes are kept out of that rule: ÷ (0xF7) would turn into ×, and ÿ (0xFF)
// into ß, so ÿ gets its own capital, U+0178. Other characters pass unchanged.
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

// With either part missing, the other stands alone, without a stray space.
std::string Pupil::Name() const {
  std::string upper = UpperCase(surname);
  if (firstName.empty()) return upper;
  return upper.empty() ? firstName : upper + " " + firstName;
}

long long Pupil::TimeSpent() const {
  long long total = 0;
  for (const tk::JournalEntry& e : journal) total += e.duration;
  return total;
}

const tk::JournalEntry* Pupil::LastActivity() const { return journal.empty() ? nullptr : &journal.back(); }

std::string Exercise::Label() const { return exercise.empty() ? program : program + " " + exercise; }

// Adding half the divisor before dividing rounds halves up: bests of 75 and 76 give (151 * 2 + 2)
// / 4 = 76.
int Exercise::Average() const { return tried == 0 ? 0 : int((bestSum * 2 + tried) / (2 * tried)); }

bool Period::Holds(const tk::JournalEntry& e) const {
  int64_t local = e.LocalSeconds();
  int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  return day >= from && day <= to;
}

std::string DayText(int64_t day) {
  int y = 0, m = 0, d = 0;
  tk::CivilFromDays(day, y, m, d);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", d, m, y);
  return text;
}

std::string Period::Text() const {
  if (from != INT64_MIN && to != INT64_MAX) return "du " + DayText(from) + " au " + DayText(to);
  if (from != INT64_MIN) return "depuis le " + DayText(from);
  if (to != INT64_MAX) return "jusqu'au " + DayText(to);
  return "";
}

bool ParseDay(std::string_view text, int64_t& day) {
  int y = 0, m = 0, d = 0;
  auto digits = [&](size_t at, size_t n, int& v) {
    if (at + n > text.size()) return false;
    v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      v = v * 10 + (text[i] - '0');
    }
    return true;
  };
  bool ok = text.size() == 10 &&
            ((text[2] == '/' && text[5] == '/' && digits(0, 2, d) && digits(3, 2, m) && digits(6, 4, y)) ||
             (text[4] == '-' && text[7] == '-' && digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, d)));
  if (!ok || m < 1 || m > 12 || d < 1 || d > 31 || y < 1000) return false;
  int64_t n = tk::DaysFromCivil(y, m, d);
  int ry, rm, rd;
  tk::CivilFromDays(n, ry, rm, rd);
  if (rm != m || rd != d) return false;
  day = n;
  return true;
}

// Null when the class has no result for that key. The pointer is into `exercises` and lasts only
// while that list is unchanged.
const Exercise* ClassResults::Find(const std::string& program, const std::string& exercise) const {
  for (const Exercise& e : exercises)
    if (e.program == program && e.exercise == exercise) return &e;
  return nullptr;
}

bool ClassResults::Series(const std::string& program) const {
  return program == kFractions &&
         std::any_of(exercises.begin(), exercises.end(),
                     [&](const Exercise& e) { return e.program == program && !e.exercise.empty(); });
}

size_t ClassResults::DamagedFiles() const {
  std::set<std::string> files;
  for (const FileProblem& p : problems) files.insert(p.file);
  return files.size();
}

std::vector<std::pair<std::string, std::string>> SchoolExercises(const SchoolResults& s) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const ClassResults& c : s.classes)
    for (const Exercise& e : c.exercises) keys.emplace_back(e.program, e.exercise);
  // Sorting brings equal keys together, which std::unique needs, and also gives the promised
  // order.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

ClassResults ReadClass(std::string_view dir, const Period& period, bool keepDetails) {
  std::vector<std::string> files;
  if (int err = ListFiles(dir, "*.SCO", 0, files)) return Unreadable(dir, err);
  return ReadClassFiles(dir, files, period, keepDetails);
}

SchoolResults ReadFolder(std::string_view dir, const Period& period, bool keepDetails) {
  SchoolResults school;
  school.name = FolderName(dir);
  std::vector<std::string> loose, subdirs;
  if (int err = ListFiles(dir, "*.SCO", 0, loose)) {
    school.classes.push_back(Unreadable(dir, err));
    return school;
  }
  ListFiles(dir, "*", dos::kDirectory, subdirs);
  for (const std::string& sub : subdirs) {
    // The teacher's own exercises, beside the score files, are no class.
    if (dos::SameName(sub, tk::kTeacherFolder)) continue;
    std::string path = WithSlash(dir) + sub;
    std::vector<std::string> files;
    int err = ListFiles(path, "*.SCO", 0, files);
    if (err) school.classes.push_back(Unreadable(path, err));
    else if (!files.empty()) school.classes.push_back(ReadClassFiles(path, files, period, keepDetails));
  }
  school.isSchool = !school.classes.empty();
  if (!school.isSchool) {
    school.classes.push_back(ReadClassFiles(dir, loose, period, keepDetails));
  } else if (!loose.empty()) {
    // Files beside the classes are nobody's class: reported apart, never in place of them.
    ClassResults apart = ReadClassFiles(dir, loose, period, keepDetails);
    apart.name = school.name + " (hors des classes)";
    school.classes.insert(school.classes.begin(), std::move(apart));
  }
  return school;
}

std::string Today() {
  dos::DateTime t = dos::UnpackTime(dos::PackedNow());
  char text[40];  // room for any unsigned, so the compiler sees no cut
  std::snprintf(text, sizeof text, "%02u/%02u/%04u", unsigned(t.day), unsigned(t.month),
                unsigned(t.year));
  return text;
}

std::string DurationText(long long seconds) {
  if (seconds < 60) return "< 1 min";
  long long minutes = seconds / 60;
  if (minutes < 60) return std::to_string(minutes) + " min";
  char text[40];
  std::snprintf(text, sizeof text, "%lld h %02lld", minutes / 60, minutes % 60);
  return text;
}

std::string PortableName(std::string_view utf8) {
  static const std::pair<char32_t, const char*> kPlain[] = {
      {U'à', "a"}, {U'â', "a"}, {U'ä', "a"}, {U'á', "a"}, {U'ã', "a"}, {U'å', "a"}, {U'ç', "c"},
      {U'é', "e"}, {U'è', "e"}, {U'ê', "e"}, {U'ë', "e"}, {U'î', "i"}, {U'ï', "i"}, {U'í', "i"},
      {U'ì', "i"}, {U'ô', "o"}, {U'ö', "o"}, {U'ó', "o"}, {U'ò', "o"}, {U'õ', "o"}, {U'ù', "u"},
      {U'û', "u"}, {U'ü', "u"}, {U'ú', "u"}, {U'ÿ', "y"}, {U'ñ', "n"}, {U'œ', "oe"}, {U'æ', "ae"},
      {U'ß', "ss"}, {U'À', "A"}, {U'Â', "A"}, {U'Ä', "A"}, {U'Á', "A"}, {U'Ç', "C"}, {U'É', "E"},
      {U'È', "E"}, {U'Ê', "E"}, {U'Ë', "E"}, {U'Î', "I"}, {U'Ï', "I"}, {U'Ô', "O"}, {U'Ö', "O"},
      {U'Ù', "U"}, {U'Û', "U"}, {U'Ü', "U"}, {U'Ÿ', "Y"}, {U'Ñ', "N"}, {U'Œ', "OE"}, {U'Æ', "AE"},
  };
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    long u = cp437::DecodeUtf8(utf8.data(), utf8.size(), i);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
        u == '.' || u == '-') {
      if (!(u == '-' && !out.empty() && out.back() == '-')) out += char(u);
      continue;
    }
    const char* plain = nullptr;
    for (const auto& [accented, letters] : kPlain)
      if (char32_t(u) == accented) plain = letters;
    if (plain) out += plain;
    else if (!out.empty() && out.back() != '-') out += '-';
  }
  while (!out.empty() && (out.back() == '-' || out.back() == '.')) out.pop_back();
  while (!out.empty() && (out.front() == '-' || out.front() == '.')) out.erase(0, 1);
  return out.empty() ? "classe" : out;
}

std::vector<std::vector<HardItem>> HardestItems(const ClassResults& c, size_t most) {
  std::vector<std::vector<HardItem>> all(c.exercises.size());
  for (size_t e = 0; e < c.exercises.size(); ++e) {
    auto tally = c.tallies.find({c.exercises[e].program, c.exercises[e].exercise});
    if (tally == c.tallies.end()) continue;
    const ItemTally& t = tally->second;
    std::vector<HardItem>& list = all[e];
    for (const auto& [n, h] : t.numbered)
      if (h.count > 0) list.push_back({"exercice n° " + std::to_string(n), h.count, h.runs});
    for (const auto& [name, h] : t.pairs) list.push_back({name, h.count, t.runs});
    std::stable_sort(list.begin(), list.end(), [](const HardItem& a, const HardItem& b) {
      return a.count * b.runs > b.count * a.runs || (a.count * b.runs == b.count * a.runs && a.count > b.count);
    });
    if (list.size() > most) list.resize(most);
  }
  return all;
}

}  // namespace teacher
