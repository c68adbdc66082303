// The results of a class, read from its folder of score files and pupils' journals with the
// programs' own readers; and a school: a folder whose sub-folders are classes. Every text
// here is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/shell/journal.h"

namespace teacher {

inline constexpr int kSuccessLine = 76;  // a run counts as a success from this score on

struct Result {
  std::string program, exercise;  // the column's key: see ClassResults::exercises
  int attempts = 0;
  int best = 0;
  bool fromJournal = false;  // counted from the journal (no record, or a period asked)
  bool Succeeded() const { return best >= kSuccessLine; }
};

struct Pupil {
  std::string code, surname, firstName, className;
  std::string file;              // the score file's name
  std::vector<Result> results;   // the score file's records in file order, then the journal's
  std::vector<tk::JournalEntry> journal;  // in date order, within the period asked
  std::vector<int> journalColumn;         // each entry's exercise in the class (index), or -1
  std::vector<std::pair<std::string, std::string>> journalKeys;  // while reading: each entry's column key
  bool hasJournal = false;       // a journal file exists (even with no entry in the period)
  std::string Name() const;      // "NOM Prénom": the surname in capitals
  // Seconds spent in the journal's entries, and the latest entry (nullptr: none).
  long long TimeSpent() const;
  const tk::JournalEntry* LastActivity() const;
};

// A file that could not be read, or only in part, and why (in French).
struct FileProblem {
  std::string file;
  std::string reason;
};

// One column of the report: an exercise of a program, and how the class did in it.
struct Exercise {
  std::string program, exercise;
  std::string Label() const;  // "PROGRAMME exercice", or the program alone
  int tried = 0;              // pupils with a result
  int succeeded = 0;          // pupils whose best reaches the success line
  long bestSum = 0;
  int Average() const;        // rounded; 0 when nobody tried
};

// The days a report covers, inclusive, as days since 1970 of the local calendar; the whole
// history when unset.
struct Period {
  int64_t from = INT64_MIN, to = INT64_MAX;
  bool Bounded() const { return from != INT64_MIN || to != INT64_MAX; }
  bool Holds(const tk::JournalEntry& e) const;
  std::string Text() const;  // "du 04/01/2027 au 10/01/2027", "depuis le …", "jusqu'au …"
};

// "04/01/2027" or "2027-01-04" as a day number; false when it is no date.
bool ParseDay(std::string_view text, int64_t& day);
std::string DayText(int64_t day);  // "04/01/2027"

// The hardest items of an exercise, from the journals' details: the fraction exercises most
// often missed, the pairs most often mislinked. `count` runs out of `runs` had it wrong.
struct HardItem {
  std::string item;  // "exercice n° 3", or a pair "3+4 = 7"
  int count = 0, runs = 0;
};
// What the journals' details of one exercise say, counted as they are read.
struct ItemTally {
  std::map<std::string, HardItem, std::less<>> pairs;  // trialien's pairs found wrong
  std::map<int, HardItem> numbered;                    // a series' exercises, by number
  int runs = 0;                                         // entries with a detail
};

struct ClassResults {
  std::string name;  // the folder's own name (or, for the loose files of a school, its name)
  std::string dir;   // the folder, as given (code page 437, as paths are inside the suite)
  std::vector<Pupil> pupils;       // by code
  std::vector<FileProblem> problems;
  // By program, then exercise. A program that keys its records by exercise (trialien) has
  // a column per exercise, its journal entries joined to it by the exercise file's name. The
  // fractions program keys its records by the program alone: its journal gives a column per
  // series file; the score file's own record keeps a column of its own ("FRACTION", no
  // exercise) only for results the journal does not hold (runs before it).
  std::vector<Exercise> exercises;
  // cell[p][e]: index into pupils[p].results of exercise e, or -1.
  std::vector<std::vector<int>> cell;
  Period period;            // the days the results come from
  // By column key (program, exercise), from every entry read, details kept or not.
  std::map<std::pair<std::string, std::string>, ItemTally> tallies;
  bool anyJournal = false;  // some pupil has a journal: dates and times can be shown
  bool unreadable = false;  // the folder itself could not be listed (see problems)

  const Exercise* Find(const std::string& program, const std::string& exercise) const;
  const Result* At(size_t pupil, size_t exercise) const {
    int i = cell[pupil][exercise];
    return i < 0 ? nullptr : &pupils[pupil].results[size_t(i)];
  }
  // Whether the program has columns of series, told apart by the journals.
  bool Series(const std::string& program) const;
  // The files the problems name, each once.
  size_t DamagedFiles() const;
};

// Reads every score file of the folder (dir: code page 437 path) and the pupils' journals,
// within `period`. Never writes. Without `keepDetails` the entries' details are counted
// (tallies) and then dropped: a school's year of journals is not kept in memory for them.
ClassResults ReadClass(std::string_view dir, const Period& period = {}, bool keepDetails = true);

struct SchoolResults {
  std::string name;
  std::vector<ClassResults> classes;  // by folder name; loose files of the school first
  bool IsSchool() const { return isSchool; }
  bool isSchool = false;
};

// Every exercise of every class, by program then exercise.
std::vector<std::pair<std::string, std::string>> SchoolExercises(const SchoolResults& s);

// A folder whose sub-folders hold score files is a school of those classes (sub-folders
// without score files are left out; one that cannot be read is listed as a class with its
// problem); score files beside the classes are a group of their own. A folder without such
// sub-folders is one class.
SchoolResults ReadFolder(std::string_view dir, const Period& period = {}, bool keepDetails = true);

// Capitals of the letters a-z and of the accented Latin letters (é: É).
std::string UpperCase(std::string_view utf8);

// The date of the day, "25/12/2026".
std::string Today();

// A name every file system takes: ASCII letters and digits, '-', '_' and '.'; accented
// letters lose their accents, any other run of characters becomes one '-'.
std::string PortableName(std::string_view utf8);

// Time spent, as a teacher reads it: "< 1 min", "12 min", "1 h 05".
std::string DurationText(long long seconds);

// For each of the class's exercises (same order), its `most` hardest items.
std::vector<std::vector<HardItem>> HardestItems(const ClassResults& c, size_t most = 5);

}  // namespace teacher
