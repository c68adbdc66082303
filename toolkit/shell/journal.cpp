#include "toolkit/shell/journal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "platform/dos/update_file.h"
#include "platform/text/cp437.h"
#include "platform/text/csv.h"

namespace tk {
namespace {

// A journal or archive larger than this is not read (nor added to): far beyond what a
// pupil writes in years, even before archiving.
constexpr size_t kMaxJournalFile = size_t(16) << 20;

constexpr std::string_view kCutMark = "# ligne coupée : ";

// An entry that waits beside the journal: CODE-attente-TOKEN.jnl (see journal.h).
constexpr std::string_view kPendingMark = "-attente-";
constexpr size_t kTokenDigits = 16;
constexpr size_t kMaxPendingFile = 64 * 1024;  // a header and one entry

constexpr std::string_view kEnds[] = {journal_end::kSucceeded, journal_end::kFailed,
                                      journal_end::kTooMany, journal_end::kLeft,
                                      journal_end::kAbandoned};

// A journal line stays one line: line ends inside a field become spaces.
std::string Field(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (char c : text) field += (c == '\n' || c == '\r') ? ' ' : c;
  return csv::Field(field);
}

bool ParseInt(std::string_view text, int lo, int hi, int& value) {
  if (text.empty() || text.size() > 9) return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  value = int(v);
  return true;
}

bool Digits(std::string_view text, size_t at, size_t n, int& value) {
  if (at + n > text.size()) return false;
  return ParseInt(text.substr(at, n), 0, 99999, value);
}

bool ValidText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    long u = cp437::DecodeUtf8(text.data(), text.size(), i);
    if (u < 0 || (u < 0x20 && u != '\t') || u == 0x7F) return false;
  }
  return true;
}

// Reads a whole small file; the DOS error when it cannot be opened.
ScoreFileResult ReadWhole(std::string_view path, std::string& bytes, int& dosError) {
  dos::Handle handle;
  dosError = dos::Open(path, dos::Access::Read, handle);
  if (dosError != dos::kOk) return ScoreFileResult::Unavailable;
  int32_t size = 0;
  ScoreFileResult result = ScoreFileResult::Ok;
  if ((dosError = dos::FileSize(handle, size)) != dos::kOk || size < 0 ||
      size_t(size) > kMaxJournalFile) {
    result = ScoreFileResult::Damaged;
  } else {
    bytes.resize(size_t(size));
    uint32_t done = 0;
    if ((dosError = dos::Read(handle, bytes.data(), uint32_t(size), done)) != dos::kOk ||
        done < uint32_t(size))
      result = ScoreFileResult::Damaged;
  }
  dos::Close(handle);
  return result;
}

std::string Joined(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(name);
}

}  // namespace

int64_t DaysFromCivil(int y, int m, int d) {
  int64_t yy = y - (m <= 2);
  const int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
  const int64_t yoe = yy - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

std::string FormatJournalTime(const host::WallTime& t) {
  int64_t local = t.seconds + int64_t(t.offsetMinutes) * 60;
  int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  int64_t secs = local - days * 86400;
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  int off = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", y, m, d,
                int(secs / 3600), int(secs / 60 % 60), int(secs % 60),
                t.offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  return text;
}

bool ParseJournalTime(std::string_view s, host::WallTime& t) {
  // 2027-01-04T09:05:12+01:00
  if (s.size() != 25 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
      s[16] != ':' || (s[19] != '+' && s[19] != '-') || s[22] != ':')
    return false;
  int y, mo, d, h, mi, se, oh, om;
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
      !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se) || !Digits(s, 20, 2, oh) || !Digits(s, 23, 2, om))
    return false;
  if (y < 1000 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59 ||
      oh > 14 || om > 59)
    return false;
  int ry, rm, rd;  // 31 February is no day
  CivilFromDays(DaysFromCivil(y, mo, d), ry, rm, rd);
  if (rm != mo) return false;
  int offset = (oh * 60 + om) * (s[19] == '-' ? -1 : 1);
  int64_t local = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se;
  t = {local - int64_t(offset) * 60, offset};
  return true;
}

std::string JournalEntry::When() const { return FormatJournalTime({seconds, offsetMinutes}); }
std::string JournalEntry::Day() const { return When().substr(0, 10); }

std::string JournalFileName(std::string_view code) { return std::string(code) + ".jnl"; }

std::string JournalArchiveName(std::string_view code, std::string_view day) {
  return std::string(code) + "-" + std::string(day) + ".jnl";
}

std::string JournalPendingPrefix(std::string_view code) { return std::string(code) + std::string(kPendingMark); }

std::string JournalItemText(std::string_view text) {
  std::string out;
  for (char c : cp437::ToUtf8(text)) {
    if (c == '|') out += "¦";
    else out += c;
  }
  return out;
}

std::string FormatJournalLine(const JournalEntry& e) {
  std::string line = e.When() + ";" + Field(e.machine) + ";" + Field(e.program) + ";" +
                     Field(e.exercise) + ";" + Field(e.end) + ";" + std::to_string(e.score) +
                     ";" + Field(e.saved) + ";" + std::to_string(e.duration);
  for (const std::string& item : e.detail) line += ";" + Field(item);
  return line + "\n";
}

namespace {

// Splits a line into its fields, field k into the string `slot(k)` gives: a reader reuses
// the same strings from line to line, so that their room is not asked for again. Answers
// the number of fields.
template <typename Slot>
size_t SplitFields(std::string_view line, Slot&& slot) {
  constexpr size_t kEnd = std::string_view::npos;
  size_t count = 0;
  for (size_t i = 0;;) {
    std::string& f = slot(count++);
    f.clear();
    if (i < line.size() && line[i] == '"') {
      // Quoted: "" is a quote; what follows the closing quote, up to ';', is kept as it is.
      for (++i;;) {
        size_t q = line.find('"', i);
        if (q == kEnd) {
          f.append(line.substr(i));
          i = line.size();
          break;
        }
        f.append(line.substr(i, q - i));
        i = q + 1;
        if (i < line.size() && line[i] == '"') {
          f += '"';
          ++i;
        } else {
          break;
        }
      }
    }
    size_t semi = line.find(';', i);
    f.append(line.substr(i, semi == kEnd ? kEnd : semi - i));
    // The guard against formulas taken off.
    if (f.size() >= 2 && f[0] == '\'' && std::string_view("=+-@\t").find(f[1]) != std::string_view::npos)
      f.erase(0, 1);
    if (semi == kEnd) return count;
    i = semi + 1;
  }
}

}  // namespace

std::vector<std::string> SplitJournalFields(std::string_view line) {
  std::vector<std::string> fields;
  fields.reserve(size_t(std::count(line.begin(), line.end(), ';')) + 1);
  SplitFields(line, [&](size_t k) -> std::string& {
    if (k >= fields.size()) fields.emplace_back();
    return fields[k];
  });
  return fields;
}

bool ParseJournalLine(std::string_view line, JournalEntry& e, std::string& why) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!ValidText(line)) {
    why = "ce n'est pas du texte UTF-8";
    return false;
  }
  // The eight fields of every entry, then the details straight into the entry's own (both
  // keep their room for the next line a reader gives the same entry).
  constexpr size_t kHead = 8;
  thread_local std::vector<std::string> f(kHead);
  size_t details = 0;
  const size_t count = SplitFields(line, [&](size_t k) -> std::string& {
    if (k < kHead) return f[k];
    details = k - kHead + 1;
    if (details > e.detail.size()) e.detail.emplace_back();
    return e.detail[details - 1];
  });
  if (count < kHead) {
    why = "il n'y a que " + std::to_string(count) + (count > 1 ? " champs" : " champ") +
          ", il en faut au moins 8";
    return false;
  }
  host::WallTime t;
  if (!ParseJournalTime(f[0], t)) {
    why = "la date « " + f[0] + " » n'est pas de la forme 2027-01-04T09:05:12+01:00";
    return false;
  }
  if (f[2].empty()) {
    why = "le programme manque";
    return false;
  }
  if (std::find(std::begin(kEnds), std::end(kEnds), f[4]) == std::end(kEnds)) {
    why = "la fin « " + f[4] + " » est inconnue";
    return false;
  }
  int score = 0, duration = 0;
  if (!ParseInt(f[5], 0, 100, score)) {
    why = "le score « " + f[5] + " » n'est pas un nombre de 0 à 100";
    return false;
  }
  if (f[6] != "oui" && f[6] != "non" && f[6] != "-") {
    why = "« " + f[6] + " » au lieu de oui, non ou -";
    return false;
  }
  if (!ParseInt(f[7], 0, 99999999, duration)) {
    why = "la durée « " + f[7] + " » n'est pas un nombre de secondes";
    return false;
  }
  e.seconds = t.seconds;
  e.offsetMinutes = t.offsetMinutes;
  e.machine = f[1];
  e.program = f[2];
  e.exercise = f[3];
  e.end = f[4];
  e.score = score;
  e.saved = f[6];
  e.duration = duration;
  e.detail.resize(details);
  return true;
}

ScoreFileResult ReadJournalFile(std::string_view path,
                                const std::function<void(JournalEntry&)>& visit,
                                std::vector<JournalProblem>* problems, int* dosError) {
  // One buffer for every file a reader goes through (a class's journals one after the
  // other), given back when a large file made it large.
  thread_local std::string bytes;
  struct Shrink {
    ~Shrink() {
      if (bytes.capacity() > (size_t(1) << 20)) std::string().swap(bytes);
    }
  } shrink;
  int err = 0;
  ScoreFileResult read = ReadWhole(path, bytes, err);
  if (dosError) *dosError = err;
  if (read != ScoreFileResult::Ok) return read;
  std::string_view all(bytes);
  size_t number = 0, at = 0;
  JournalEntry entry;
  std::string why;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    bool cut = end == std::string_view::npos;
    std::string_view line = all.substr(at, cut ? std::string_view::npos : end - at);
    at = cut ? all.size() : end + 1;
    ++number;
    if (number == 1 && line.substr(0, 5) == "date;") continue;  // the names of the fields
    if (line.empty() || line == "\r") continue;
    if (cut || line.substr(0, kCutMark.size()) == kCutMark) {
      if (problems) problems->push_back({number, "ligne coupée (sans fin de ligne)"});
      continue;
    }
    if (!ParseJournalLine(line, entry, why)) {
      if (problems) problems->push_back({number, why});
      continue;
    }
    visit(entry);
  }
  return ScoreFileResult::Ok;
}

namespace {

ScoreFileResult FromUpdate(dos::UpdateResult r) {
  switch (r) {
    case dos::UpdateResult::Ok: return ScoreFileResult::Ok;
    case dos::UpdateResult::Busy: return ScoreFileResult::Busy;
    case dos::UpdateResult::Missing:
    case dos::UpdateResult::Refused: return ScoreFileResult::Unavailable;
    case dos::UpdateResult::ReadFailed: return ScoreFileResult::Damaged;
    case dos::UpdateResult::Unsure: return ScoreFileResult::Unsure;
    case dos::UpdateResult::WriteFailed: break;
  }
  return ScoreFileResult::WriteFailed;
}

bool InPlace(dos::UpdateResult r) { return r == dos::UpdateResult::Ok || r == dos::UpdateResult::Unsure; }

// The UTC seconds of a line's date, or false for a line that begins with none.
bool LineTime(std::string_view line, int64_t& seconds) {
  host::WallTime t;
  if (line.size() < 25 || !ParseJournalTime(line.substr(0, 25), t)) return false;
  seconds = t.seconds;
  return true;
}

// How many whole lines of `bytes` are `line` (with its '\n').
size_t CountLine(std::string_view bytes, std::string_view line) {
  size_t n = 0;
  for (size_t at = bytes.find(line); at != std::string_view::npos; at = bytes.find(line, at + 1))
    if (at == 0 || bytes[at - 1] == '\n') ++n;
  return n;
}

// A journal's bytes (`exists` as read) with the waiting entries `pending` (whole lines, in
// date order) each put at its date, those it already holds left out, then `line` added;
// past the bound, the oldest lines are given to `archive` and taken off only when it
// answers that they are kept.
void AddLines(std::string& bytes, bool exists, const std::vector<std::string>& pending, const std::string& line,
              const std::function<bool(const std::string& moved)>& archive) {
  if (!exists || bytes.empty()) {
    bytes = kJournalHeader;
  } else if (bytes.back() != '\n') {
    // A line cut short (by a copy, another writer) is kept, marked, never to be read as an
    // entry once it has an end.
    size_t start = bytes.rfind('\n');
    bytes.insert(start == std::string::npos ? 0 : start + 1, kCutMark);
    bytes += '\n';
  }
  const size_t first = bytes.compare(0, 5, "date;") == 0 ? bytes.find('\n') + 1 : 0;
  // Already put in by a merge that stopped before it removed the entries' files: as many as
  // the journal holds of each line (two runs may end with the very same line).
  const std::string before = pending.empty() ? std::string() : bytes;
  std::map<std::string_view, size_t> already;
  for (const std::string& waiting : pending) {
    auto seen = already.try_emplace(waiting, 0).first;
    if (seen->second < CountLine(before, waiting)) {
      ++seen->second;
      continue;
    }
    int64_t when = 0, other = 0;
    LineTime(waiting, when);
    size_t at = bytes.size();
    while (at > first) {
      size_t start = at - 1 > first ? bytes.rfind('\n', at - 2) : std::string::npos;
      start = start == std::string::npos || start < first ? first : start + 1;
      if (!LineTime(std::string_view(bytes).substr(start, at - start), other) || other <= when) break;
      at = start;
    }
    bytes.insert(at, waiting);
  }
  bytes += line;
  if (bytes.size() <= kJournalBound) return;
  // The oldest lines, down to half the bound, go to the archive before they leave.
  size_t body = first;
  size_t cut = body;
  while (cut < bytes.size() && bytes.size() - cut > kJournalBound / 2) {
    size_t next = bytes.find('\n', cut);
    if (next == std::string::npos || next + 1 >= bytes.size()) break;
    cut = next + 1;
  }
  if (cut == body) return;
  // Archived first, then taken off: at worst a line is in both, never in neither.
  if (archive(bytes.substr(body, cut - body))) bytes = std::string(kJournalHeader) + bytes.substr(cut);
}

// The entries of `code` waiting in files of their own in `dir`, read under the lock: the
// files' paths and their entries' lines, in date order. A file that is not a whole entry is
// left for the readers to report.
struct Waiting {
  std::vector<std::string> files, lines;
};
Waiting ReadWaiting(const dos::LockedFiles& files, std::string_view dir, std::string_view code) {
  Waiting w;
  std::vector<std::pair<int64_t, std::string>> dated;
  std::string owner, day, bytes, why;
  JournalEntry entry;
  dos::SearchRec rec;
  for (int found = dos::FindFirst(Joined(dir, JournalPendingPrefix(code) + "*.JNL"), 0, rec); found == dos::kOk;
       found = dos::FindNext(rec)) {
    bool waiting = false, exists = false;
    if (!JournalFileOf(rec.name, owner, day, &waiting) || !waiting || !dos::SameName(owner, code)) continue;
    const std::string path = Joined(dir, rec.name);
    if (files.Read(path, kMaxPendingFile, bytes, exists) != dos::UpdateResult::Ok || !exists) continue;
    std::vector<std::pair<int64_t, std::string>> lines;
    bool whole = true;
    for (size_t at = bytes.compare(0, 5, "date;") == 0 ? bytes.find('\n') + 1 : 0; whole && at < bytes.size();) {
      size_t end = bytes.find('\n', at);
      whole = end != std::string::npos &&
              ParseJournalLine(std::string_view(bytes).substr(at, end - at), entry, why);
      if (whole) lines.emplace_back(entry.seconds, bytes.substr(at, end + 1 - at));
      at = end + 1;
    }
    if (!whole || lines.empty()) continue;
    w.files.push_back(path);
    dated.insert(dated.end(), lines.begin(), lines.end());
  }
  std::stable_sort(dated.begin(), dated.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [when, line] : dated) w.lines.push_back(std::move(line));
  return w;
}

// Once the journal holding them is in place, the files of the entries merged.
void RemoveWaiting(const Waiting& w) {
  for (const std::string& path : w.files) dos::DeleteFile(path);
}

bool Archive(const dos::LockedFiles& files, const std::string& archive, const std::string& moved) {
  return InPlace(files.Update(archive, kMaxJournalFile, [&](std::string& a, bool had) {
    if (!had || a.empty()) a = kJournalHeader;
    else if (a.back() != '\n') a += '\n';
    a += moved;
    return true;
  }));
}

// Far above any pupil's score file; a larger one is not read.
constexpr size_t kMaxScoreFile = size_t(1) << 20;

}  // namespace

ScoreFileResult KeepPendingEntry(std::string_view dir, std::string_view code, const JournalEntry& entry) {
  if (!IsPupilCode(code)) return ScoreFileResult::Unavailable;
  return dos::WriteNewFile(Joined(dir, JournalPendingPrefix(code)), ".jnl",
                           std::string(kJournalHeader) + FormatJournalLine(entry))
                 .empty()
             ? ScoreFileResult::WriteFailed
             : ScoreFileResult::Ok;
}

ScoreFileResult AppendJournal(std::string_view dir, std::string_view code,
                              const JournalEntry& entry) {
  if (!IsPupilCode(code)) return ScoreFileResult::Unavailable;
  const std::string line = FormatJournalLine(entry);
  const std::string journal = Joined(dir, JournalFileName(code));
  const std::string archive = Joined(dir, JournalArchiveName(code, entry.Day()));
  Waiting waiting;
  ScoreFileResult r = FromUpdate(dos::WithLockOf(Joined(dir, ScoreFileName(code)), [&](const dos::LockedFiles& files) {
    waiting = ReadWaiting(files, dir, code);
    return files.Update(journal, kMaxJournalFile, [&](std::string& bytes, bool exists) {
      AddLines(bytes, exists, waiting.lines, line,
               [&](const std::string& moved) { return Archive(files, archive, moved); });
      return true;
    });
  }));
  if (r == ScoreFileResult::Ok) RemoveWaiting(waiting);
  // The lock stayed busy past the wait: the entry waits for the next holder.
  if (r == ScoreFileResult::Busy && KeepPendingEntry(dir, code, entry) == ScoreFileResult::Ok) return ScoreFileResult::Ok;
  return r;
}

ScoreFileResult SaveResultWithJournal(std::string_view code, ScoreRecord& current,
                                      PupilHeader& pupil, JournalEntry& entry, bool& journalFault) {
  journalFault = false;
  if (!IsPupilCode(code)) return ScoreFileResult::Unavailable;
  entry.saved = "oui";
  const std::string line = FormatJournalLine(entry);
  const std::string score = ScoreFileName(code), journal = JournalFileName(code);
  const std::string archive = JournalArchiveName(code, entry.Day());
  Waiting waiting;
  ScoreFileResult saved = FromUpdate(dos::UnderLock(score, [&](dos::LockedFiles& files) {
    std::string sco, jnl;
    bool there = false, had = false;
    if (dos::UpdateResult r = files.Read(score, kMaxScoreFile, sco, there); r != dos::UpdateResult::Ok) return r;
    if (!there) return dos::UpdateResult::Missing;
    // A file shorter than its header is never written (see UpdateScoreRecord).
    if (sco.size() < kPupilHeaderSize) return dos::UpdateResult::ReadFailed;
    journalFault = false;  // each run of the work afresh
    if (dos::UpdateResult r = files.Read(journal, kMaxJournalFile, jnl, had); r != dos::UpdateResult::Ok) {
      journalFault = true;
      return r;
    }
    waiting = ReadWaiting(files, "", code);
    CountResult(sco, current, pupil);
    AddLines(jnl, had, waiting.lines, line, [&](const std::string& moved) { return Archive(files, archive, moved); });
    if (dos::UpdateResult r = files.Replace(journal, jnl); r != dos::UpdateResult::Ok) {
      journalFault = true;
      return r;
    }
    return files.Replace(score, sco);
  }));
  if (saved == ScoreFileResult::Ok) RemoveWaiting(waiting);
  return saved;
}

bool JournalFileOf(std::string_view name, std::string& code, std::string& day, bool* pending) {
  std::string upper;
  for (char c : name) upper += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  if (upper.size() < 5 || upper.compare(upper.size() - 4, 4, ".JNL") != 0) return false;
  std::string stem = upper.substr(0, upper.size() - 4);
  day.clear();
  if (pending) *pending = false;
  const size_t tail = kPendingMark.size() + kTokenDigits;
  if (stem.size() > tail && stem.compare(stem.size() - tail, kPendingMark.size(), "-ATTENTE-") == 0) {
    // An entry waiting for the next holder of the lock: told only to a caller who asks.
    if (!pending || stem.find_first_not_of("0123456789ABCDEF", stem.size() - kTokenDigits) != std::string::npos)
      return false;
    *pending = true;
    stem.resize(stem.size() - tail);
  } else if (stem.size() > 11 && stem[stem.size() - 11] == '-') {
    // An archive is named after a day; another name only begins like it.
    host::WallTime t;
    std::string d = std::string(name.substr(stem.size() - 10, 10));
    if (!ParseJournalTime(d + "T00:00:00+00:00", t)) return false;
    day = d;
    stem.resize(stem.size() - 11);
  }
  if (!IsPupilCode(stem)) return false;
  code = stem;
  return true;
}

std::vector<std::string> JournalFiles(std::string_view dir, std::string_view code) {
  std::vector<std::pair<std::string, std::string>> archives;  // day, name
  std::vector<std::string> waiting;
  std::string current, ucode(code), owner, day;
  for (char& c : ucode) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  dos::SearchRec rec;
  for (int found = dos::FindFirst(Joined(dir, std::string(code) + "*.JNL"), 0, rec); found == dos::kOk;
       found = dos::FindNext(rec)) {
    bool pending = false;
    if (!JournalFileOf(rec.name, owner, day, &pending) || owner != ucode) continue;
    if (pending) waiting.push_back(rec.name);
    else if (day.empty()) current = rec.name;
    else archives.emplace_back(day, rec.name);
  }
  std::sort(archives.begin(), archives.end());
  std::sort(waiting.begin(), waiting.end());
  std::vector<std::string> names;
  for (auto& [d, name] : archives) names.push_back(std::move(name));
  if (!current.empty()) names.push_back(current);
  names.insert(names.end(), waiting.begin(), waiting.end());
  return names;
}

}  // namespace tk
