// A pupil's journal: every end of an exercise, one line each, in CODE.jnl beside the
// pupil's score file. The score file keeps the best score and the attempts; the journal
// keeps when, where and how each run went, for the teacher's report.
//
// The file is UTF-8 text, one entry a line ('\n'), fields separated by ';' with the quoting
// of the report's CSV (a field holding ';', '"' or a blank at an end is quoted, quotes
// doubled; a field beginning with = + - @ gets a leading '), so that a spreadsheet or a
// script reads it. Its first line names the fields:
//
//   date;poste;programme;exercice;fin;score;enregistré;durée;détail…
//
//   date        2027-01-04T09:05:12+01:00 (local time and its offset from UTC)
//   poste       the PC's name
//   programme   the program's name, as in the score file
//   exercice    the name of the exercise file, or of the series file, the program used
//   fin         réussi | échec | trop d'essais | quitté | abandon
//   score       0 to 100
//   enregistré  oui (the score file has it) | non (it could not be saved) | - (nothing to
//               save: no point)
//   durée       seconds from the start of the exercise to its end
//   détail      the rest of the line, one field an item, as the program gives it
//
// Appends happen under the score file's lock and replace the journal as the score file is
// replaced (a temporary file renamed over it): a journal is always the one before or the
// one after an entry, never half of one. A journal grown past kJournalBound keeps its
// newest entries; the oldest go first to the archive CODE-AAAA-MM-JJ.jnl beside it (the day
// of the move), and are never dropped. A reader skips a line it cannot read and says which;
// a last line without its end (cut by a copy) is kept, marked "# ligne coupée : ", when an
// entry is added after it.
//
// An entry whose run could not have the lock within the wait (another run kept it busy)
// waits beside the journal in a file of its own, CODE-attente-TOKEN.jnl (the header line and
// the entry; TOKEN: 16 hex digits), made whole or not at all with no lock. The next append
// or save under the lock puts the waiting entries into CODE.jnl, each at its date, and
// removes their files once the journal holding them is in place; an entry already in
// CODE.jnl (a stop between the two) is not put in again. Until then readers count them
// (JournalFiles lists them after the journal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"
#include "toolkit/shell/score_file.h"

namespace tk {

inline constexpr size_t kJournalBound = 256 * 1024;  // bytes kept in CODE.jnl
inline constexpr std::string_view kJournalHeader =
    "date;poste;programme;exercice;fin;score;enregistré;durée;détail\n";

// The ends of an exercise, as written in the "fin" field.
namespace journal_end {
inline constexpr std::string_view kSucceeded = "réussi";   // finished, 76 or more
inline constexpr std::string_view kFailed = "échec";       // finished below 76
inline constexpr std::string_view kTooMany = "trop d'essais";
inline constexpr std::string_view kLeft = "quitté";        // left after some answers
inline constexpr std::string_view kAbandoned = "abandon";  // left before any answer
}  // namespace journal_end

// Every text is UTF-8.
struct JournalEntry {
  int64_t seconds = 0;    // UTC, seconds since 1970
  int offsetMinutes = 0;  // of the local time
  std::string machine, program, exercise, end;
  int score = 0;
  std::string saved;  // "oui", "non" or "-"
  int duration = 0;   // seconds
  std::vector<std::string> detail;

  // The local day, "2027-01-04", and the whole date field.
  std::string Day() const;
  std::string When() const;
  // Seconds since 1970 of the local time (for comparing with local days).
  int64_t LocalSeconds() const { return seconds + int64_t(offsetMinutes) * 60; }
};

// "2027-01-04T09:05:12+01:00"; false when the text is not such a date.
std::string FormatJournalTime(const host::WallTime& t);
bool ParseJournalTime(std::string_view text, host::WallTime& t);
// Days since 1970-01-01 of a date; the date of such a day number.
int64_t DaysFromCivil(int y, int m, int d);
void CivilFromDays(int64_t days, int& y, int& m, int& d);

// code + ".jnl"; the archive of a day, code + "-2027-01-04.jnl"; and the beginning of the
// name of a waiting entry's file, code + "-attente-".
std::string JournalFileName(std::string_view code);
std::string JournalArchiveName(std::string_view code, std::string_view day);
std::string JournalPendingPrefix(std::string_view code);

// A text of the program (code page 437) as a part of a detail item: UTF-8, with "|" (which
// separates the parts of an item) written "¦".
std::string JournalItemText(std::string_view cp437Text);

// The line of an entry, with its '\n'. Line breaks inside a text become blanks.
std::string FormatJournalLine(const JournalEntry& entry);
// The fields of one line of the journal's CSV (no line break in it).
std::vector<std::string> SplitJournalFields(std::string_view line);
// An entry from a line (without its '\n'); false, with the reason in French, when the line
// is not an entry (its details may then have changed). Reusing one entry from line to line
// reuses the room of its texts.
bool ParseJournalLine(std::string_view line, JournalEntry& entry, std::string& why);

struct JournalProblem {
  size_t line = 0;  // 1-based; 0 for the file as a whole
  std::string why;  // French
};

// Every readable entry of the journal (or archive) at `path` (code page 437), in file
// order; damaged lines are skipped and told to `problems`. Unavailable when the file
// cannot be opened (`dosError` tells why), Damaged when it cannot be read whole.
// `visit` may take the entry's texts (move from it).
ScoreFileResult ReadJournalFile(std::string_view path,
                                const std::function<void(JournalEntry&)>& visit,
                                std::vector<JournalProblem>* problems = nullptr,
                                int* dosError = nullptr);

// Adds the entry to the journal of `code` in `dir` (code page 437; empty: the current
// directory), under the lock of the pupil's score file, with the entries waiting beside it.
// Ok when the entry is kept: in the journal, or, when the lock stayed busy past the wait,
// in a waiting entry's file. Otherwise why nothing was added.
ScoreFileResult AppendJournal(std::string_view dir, std::string_view code,
                              const JournalEntry& entry);

// Puts the entry in a waiting entry's file at once, without the lock (for a run that has
// just waited for it in vain). Ok, or WriteFailed.
ScoreFileResult KeepPendingEntry(std::string_view dir, std::string_view code, const JournalEntry& entry);

// The end of a run with points, in the current directory: the result counted in the
// pupil's score file (UpdateScoreRecord) and `entry` added to the journal (with the entries
// waiting beside it), both under one hold of the lock and put in place together (the
// journal first). entry.saved is set to
// "oui". Any answer but Ok or Unsure: neither file was changed; `journalFault` then says
// whether the journal itself could not be read or written (the score file alone may then
// still be saved).
ScoreFileResult SaveResultWithJournal(std::string_view code, ScoreRecord& current,
                                      PupilHeader& pupil, JournalEntry& entry, bool& journalFault);

// Names (not paths) of the journal of `code` and of its archives in `dir`, oldest archive
// first, then CODE.jnl, then the waiting entries' files, as the folder names them; any case.
std::vector<std::string> JournalFiles(std::string_view dir, std::string_view code);
// Whose journal a file name is: "ANNE.jnl" and "anne-2027-01-04.JNL" give "ANNE" (in
// capitals) and the archive's day ("" for the journal itself); false for any other name.
// With `pending`, a waiting entry's file (ANNE-attente-TOKEN.jnl) is one too, told by
// *pending; without it, it is not.
bool JournalFileOf(std::string_view name, std::string& code, std::string& day, bool* pending = nullptr);

}  // namespace tk
