#include "toolkit/shell/journal.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/update_file.h"
#include "tests/support/temp_dir.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

JournalEntry Sample() {
  JournalEntry e;
  host::WallTime t;
  ParseJournalTime("2027-03-15T14:05:09+01:00", t);
  e.seconds = t.seconds;
  e.offsetMinutes = t.offsetMinutes;
  e.machine = "SALLE-2";
  e.program = "TRIALIEN";
  e.exercise = "addition.fac";
  e.end = "réussi";
  e.score = 95;
  e.saved = "oui";
  e.duration = 83;
  e.detail = {"isolés 0, oubliés 2, en trop 2 | 2+3 = 5 | 7+1 = 8", "juste"};
  return e;
}

struct Read {
  std::vector<JournalEntry> entries;
  std::vector<JournalProblem> problems;
};
Read ReadAll(const std::string& path) {
  Read r;
  EXPECT_EQ(ReadJournalFile(path, [&](JournalEntry& e) { r.entries.push_back(e); }, &r.problems),
            ScoreFileResult::Ok);
  return r;
}

// A child repeating `work` (true when it was done) until it is killed, which tells the
// parent through a pipe each time it is done. The kill falls after at least one piece of
// work of the child, at a random moment of the next ones, however loaded the machine.
template <class Work>
void KillDuringItsWork(Work work, std::mt19937& random, int* times = nullptr) {
  int tell[2];
  ASSERT_EQ(pipe(tell), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(tell[0]);
    for (;;) {
      const char done = 1;
      if (work() && write(tell[1], &done, 1) != 1) _exit(1);
    }
  }
  close(tell[1]);
  pollfd done{tell[0], POLLIN, 0};
  char byte = 0;
  const bool worked = poll(&done, 1, 60000) == 1 && read(tell[0], &byte, 1) == 1;
  if (worked) std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Every time it told, to the end.
  int told = worked ? 1 : 0;
  while (read(tell[0], &byte, 1) == 1) ++told;
  if (times) *times = told;
  close(tell[0]);
  ASSERT_TRUE(worked) << "the child did no work in a minute";
}

TEST(Journal, TimesKeepTheirZoneAndRefuseWhatIsNoDate) {
  struct Case {
    const char* text;
    bool ok;
    int64_t seconds;
  } cases[] = {
      {"2027-01-04T09:00:11+01:00", true, 1799049611},
      {"2027-01-04T08:00:11+00:00", true, 1799049611},
      {"2026-12-31T23:30:00-05:30", true, 1798779600},
      {"2028-02-29T00:00:00+01:00", true, 1835391600},
      {"2027-02-29T00:00:00+01:00", false, 0},  // no such day
      {"2027-01-04 09:00:11+01:00", false, 0},
      {"2027-13-04T09:00:11+01:00", false, 0},
      {"2027-01-04T24:00:00+01:00", false, 0},
      {"2027-01-04T09:00:11", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    host::WallTime t;
    ASSERT_EQ(ParseJournalTime(c.text, t), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(t.seconds, c.seconds);
    EXPECT_EQ(FormatJournalTime(t), c.text);
  }
}

TEST(Journal, AnEntryIsOneLineThatASpreadsheetReadsBack) {
  JournalEntry e = Sample();
  e.exercise = "mes \"tables\"; 2";
  e.detail.push_back("=1+1");   // would be a formula in a spreadsheet
  e.detail.push_back("a\nb");  // a line break never splits the entry
  std::string line = FormatJournalLine(e);
  EXPECT_EQ(line,
            "2027-03-15T14:05:09+01:00;SALLE-2;TRIALIEN;\"mes \"\"tables\"\"; 2\";réussi;95;oui;83;"
            "isolés 0, oubliés 2, en trop 2 | 2+3 = 5 | 7+1 = 8;juste;\"'=1+1\";a b\n");
  JournalEntry back;
  std::string why;
  ASSERT_TRUE(ParseJournalLine(line.substr(0, line.size() - 1), back, why)) << why;
  EXPECT_EQ(back.When(), e.When());
  EXPECT_EQ(back.exercise, e.exercise);
  EXPECT_EQ(back.detail, (std::vector<std::string>{e.detail[0], "juste", "=1+1", "a b"}));
  EXPECT_EQ(back.score, 95);
  EXPECT_EQ(back.duration, 83);
}

TEST(Journal, DamagedLinesAreSkippedAndTold) {
  test_support::TempDir dir;
  std::string good = FormatJournalLine(Sample());
  std::string bytes = std::string(kJournalHeader) + good +
                      "2027-03-15T14:05:09+01:00;SALLE-2;TRIALIEN;a.fac;réussi;95;oui\n" +
                      "2027-03-15;SALLE-2;TRIALIEN;a.fac;réussi;95;oui;3\n" +
                      "2027-03-15T14:05:09+01:00;SALLE-2;TRIALIEN;a.fac;gagné;95;oui;3\n" +
                      "2027-03-15T14:05:09+01:00;SALLE-2;TRIALIEN;a.fac;réussi;101;oui;3\n" +
                      "2027-03-15T14:05:09+01:00;SALLE-2;TRIALIEN;a.fac;réussi;95;peut-être;3\n" +
                      "2027-03-15T14:05:09+01:00;SALLE-2;TRIALIEN;a.fac;réussi;95;oui;-3\n" +
                      "2027-03-15T14:05:09+01:00;SALLE-2;;a.fac;réussi;95;oui;3\n" +
                      "2027-03-15T14:05:09+01:00;SALLE-\xE9;TRIALIEN;a.fac;réussi;95;oui;3\n" + good +
                      good.substr(0, 30);
  dir.Write("ANNE.jnl", bytes);
  Read r = ReadAll(dir / "ANNE.jnl");
  EXPECT_EQ(r.entries.size(), 2u);
  std::vector<std::string> told;
  for (const JournalProblem& p : r.problems) told.push_back(std::to_string(p.line) + ": " + p.why);
  EXPECT_EQ(told, (std::vector<std::string>{
                      "3: il n'y a que 7 champs, il en faut au moins 8",
                      "4: la date « 2027-03-15 » n'est pas de la forme 2027-01-04T09:05:12+01:00",
                      "5: la fin « gagné » est inconnue",
                      "6: le score « 101 » n'est pas un nombre de 0 à 100",
                      "7: « peut-être » au lieu de oui, non ou -",
                      "8: la durée « -3 » n'est pas un nombre de secondes",
                      "9: le programme manque",
                      "10: ce n'est pas du texte UTF-8",
                      "12: ligne coupée (sans fin de ligne)",
                  }));
}

TEST(Journal, AppendsGoAfterALineACrashCutAndNeverJoinIt) {
  test_support::TempDir dir;
  std::string good = FormatJournalLine(Sample());
  dir.Write("ANNE.jnl", std::string(kJournalHeader) + good + good.substr(0, 40));
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", Sample()), ScoreFileResult::Ok);
  EXPECT_EQ(dir.Read("ANNE.jnl"),
            std::string(kJournalHeader) + good + "# ligne coupée : " + good.substr(0, 40) + "\n" + good);
  Read r = ReadAll(dir / "ANNE.jnl");
  EXPECT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.problems.size(), 1u);
  // A new journal starts with the names of its fields; nothing else is left in the folder.
  ASSERT_EQ(AppendJournal(dir.path(), "PAUL", Sample()), ScoreFileResult::Ok);
  EXPECT_EQ(dir.Read("PAUL.jnl"), std::string(kJournalHeader) + good);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ANNE.jnl", "PAUL.jnl"}));
  EXPECT_EQ(AppendJournal(dir.path(), "../X", Sample()), ScoreFileResult::Unavailable);
}

// Past its bound the journal keeps its newest half; the oldest entries are in the dated
// archive, each exactly once, in order.
TEST(Journal, AGrownJournalMovesItsOldestEntriesToTheArchive) {
  test_support::TempDir dir;
  JournalEntry e = Sample();
  e.detail.assign(1, std::string(4000, 'x'));
  const int total = 200;
  for (int i = 0; i < total; ++i) {
    e.duration = i;
    ASSERT_EQ(AppendJournal(dir.path(), "ANNE", e), ScoreFileResult::Ok) << i;
  }
  EXPECT_LE(fs::file_size(dir / "ANNE.jnl"), kJournalBound);
  EXPECT_EQ(JournalFiles(dir.path(), "ANNE"),
            (std::vector<std::string>{"ANNE-2027-03-15.jnl", "ANNE.jnl"}));
  std::vector<int> order;
  for (const std::string& name : JournalFiles(dir.path(), "ANNE")) {
    Read r = ReadAll(dir / name);
    EXPECT_TRUE(r.problems.empty()) << name;
    for (const JournalEntry& got : r.entries) order.push_back(got.duration);
  }
  ASSERT_EQ(order.size(), size_t(total));
  for (int i = 0; i < total; ++i) EXPECT_EQ(order[size_t(i)], i);
}

TEST(Journal, FilesOfAPupilAreItsJournalAndItsDatedArchivesOnly) {
  test_support::TempDir dir;
  for (const char* name : {"ANNE.jnl", "anne-2026-06-30.JNL", "ANNE-2027-01-04.jnl", "ANNE-x.jnl",
                           "ANNEX.jnl", "ANNE-2027-02-30.jnl", "ANNE.sco", "PAUL.jnl",
                           "ANNE-attente-00000000000000ff.jnl", "anne-attente-0123456789abcdef.JNL",
                           "ANNE-attente-0123.jnl", "ANNE-attente-0123456789abcdeg.jnl",
                           "PAUL-attente-0123456789abcdef.jnl"})
    dir.Write(name, "");
  EXPECT_EQ(JournalFiles(dir.path(), "ANNE"),
            (std::vector<std::string>{"anne-2026-06-30.JNL", "ANNE-2027-01-04.jnl", "ANNE.jnl",
                                      "ANNE-attente-00000000000000ff.jnl",
                                      "anne-attente-0123456789abcdef.JNL"}));
  // Only a reader that asks is told of the waiting entries' files.
  std::string code, day;
  EXPECT_FALSE(JournalFileOf("ANNE-attente-00000000000000ff.jnl", code, day));
  bool waiting = false;
  EXPECT_TRUE(JournalFileOf("ANNE-attente-00000000000000ff.jnl", code, day, &waiting));
  EXPECT_TRUE(waiting);
  EXPECT_EQ(code, "ANNE");
  EXPECT_TRUE(JournalFileOf("ANNE-2027-01-04.jnl", code, day, &waiting));
  EXPECT_FALSE(waiting);
}

// Another process holds the lock of ANNE's score file until it is told to let it go.
class LockHolder {
 public:
  explicit LockHolder(const std::string& scoreFile) {
    EXPECT_EQ(pipe(held_), 0);
    EXPECT_EQ(pipe(go_), 0);
    child_ = fork();
    if (child_ == 0) {
      dos::WithLockOf(scoreFile, [&](const dos::LockedFiles&) {
        char byte = 1;
        if (write(held_[1], &byte, 1) != 1 || read(go_[0], &byte, 1) != 1) _exit(1);
        return dos::UpdateResult::Ok;
      });
      _exit(0);
    }
    char byte = 0;
    EXPECT_EQ(read(held_[0], &byte, 1), 1) << "the lock was never taken";
  }
  ~LockHolder() {
    char byte = 1;
    EXPECT_EQ(write(go_[1], &byte, 1), 1);
    waitpid(child_, nullptr, 0);
    for (int fd : {held_[0], held_[1], go_[0], go_[1]}) close(fd);
  }

 private:
  pid_t child_ = -1;
  int held_[2] = {-1, -1}, go_[2] = {-1, -1};
};

JournalEntry At(const char* when, int duration) {
  JournalEntry e = Sample();
  host::WallTime t;
  EXPECT_TRUE(ParseJournalTime(when, t)) << when;
  e.seconds = t.seconds;
  e.duration = duration;
  return e;
}

std::vector<int> Durations(const Read& r) {
  std::vector<int> d;
  for (const JournalEntry& e : r.entries) d.push_back(e.duration);
  return d;
}

std::vector<std::string> WaitingFiles(const test_support::TempDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : JournalFiles(dir.path(), "ANNE"))
    if (name.find("-attente-") != std::string::npos) names.push_back(name);
  return names;
}

// A lock another process keeps past the wait: the entry waits beside the journal in a file
// of its own, whole; the next append puts it in at its date and removes its file, and a
// save does the same.
TEST(Journal, AnEntryTheLockKeptWaitingIsPutInAtItsDateByTheNextHolder) {
  test_support::TempDir dir;
  const std::string score = (dir / "ANNE.sco").string();
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", At("2027-03-15T10:00:00+01:00", 1)), ScoreFileResult::Ok);
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", At("2027-03-15T10:20:00+01:00", 3)), ScoreFileResult::Ok);
  const std::string before = dir.Read("ANNE.jnl");
  dos::SetLockBounds(200, 10000);
  {
    LockHolder other(score);
    EXPECT_EQ(AppendJournal(dir.path(), "ANNE", At("2027-03-15T10:10:00+01:00", 2)), ScoreFileResult::Ok);
  }
  dos::SetLockBounds(15000, 10000);
  EXPECT_EQ(dir.Read("ANNE.jnl"), before);
  std::vector<std::string> waiting = WaitingFiles(dir);
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(dir.Read(waiting[0]),
            std::string(kJournalHeader) + FormatJournalLine(At("2027-03-15T10:10:00+01:00", 2)));
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", At("2027-03-15T10:30:00+01:00", 4)), ScoreFileResult::Ok);
  Read r = ReadAll(dir / "ANNE.jnl");
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(Durations(r), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(WaitingFiles(dir), std::vector<std::string>{});

  // Waiting entries are put in by a save too, the oldest first, a damaged one left alone.
  PupilHeader pupil;
  pupil.surname = "Dupont";
  auto header = pupil.ToBytes();
  dir.Write("ANNE.sco", std::string(header.begin(), header.end()));
  ASSERT_EQ(KeepPendingEntry(dir.path(), "ANNE", At("2027-03-15T10:50:00+01:00", 6)), ScoreFileResult::Ok);
  ASSERT_EQ(KeepPendingEntry(dir.path(), "ANNE", At("2027-03-15T10:40:00+01:00", 5)), ScoreFileResult::Ok);
  const std::string cut = FormatJournalLine(At("2027-03-15T10:45:00+01:00", 99));
  dir.Write("ANNE-attente-00000000000000aa.jnl", cut.substr(0, 30));
  const test_support::InDirectory inside(dir.path());
  ScoreRecord current;
  current.exercise = "addition";
  current.program = "TRIALIEN";
  current.best = 80;
  JournalEntry e = At("2027-03-15T11:00:00+01:00", 7);
  bool fault = false;
  ASSERT_EQ(SaveResultWithJournal("ANNE", current, pupil, e, fault), ScoreFileResult::Ok);
  r = ReadAll(dir / "ANNE.jnl");
  EXPECT_EQ(Durations(r), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(WaitingFiles(dir), std::vector<std::string>{"ANNE-attente-00000000000000aa.jnl"});
}

// A merge stopped after the journal holding the waiting entry was put in place and before
// its file was removed: the entry is not put in twice, and a reader counts it once.
TEST(Journal, AWaitingEntryAlreadyInTheJournalIsNotPutInTwice) {
  test_support::TempDir dir;
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", At("2027-03-15T10:00:00+01:00", 1)), ScoreFileResult::Ok);
  ASSERT_EQ(KeepPendingEntry(dir.path(), "ANNE", At("2027-03-15T10:10:00+01:00", 2)), ScoreFileResult::Ok);
  const std::string name = WaitingFiles(dir).at(0), waiting = dir.Read(name);
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", At("2027-03-15T10:20:00+01:00", 3)), ScoreFileResult::Ok);
  dir.Write(name, waiting);  // as if the stop came before its removal
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", At("2027-03-15T10:30:00+01:00", 4)), ScoreFileResult::Ok);
  EXPECT_EQ(Durations(ReadAll(dir / "ANNE.jnl")), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(WaitingFiles(dir), std::vector<std::string>{});
  // Two runs that ended with the very same line, both waiting: both are put in.
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(KeepPendingEntry(dir.path(), "ANNE", At("2027-03-15T10:40:00+01:00", 5)), ScoreFileResult::Ok);
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", At("2027-03-15T10:50:00+01:00", 6)), ScoreFileResult::Ok);
  EXPECT_EQ(Durations(ReadAll(dir / "ANNE.jnl")), (std::vector<int>{1, 2, 3, 4, 5, 5, 6}));
}

// The end of a run with points: its record and its entry change together, under one hold
// of the lock; a journal that cannot be written is told apart, the score file untouched.
TEST(Journal, AResultAndItsEntryAreSavedTogether) {
  test_support::TempDir dir;
  const test_support::InDirectory inside(dir.path());
  PupilHeader pupil;
  pupil.surname = "Dupont";
  auto header = pupil.ToBytes();
  dir.Write("ANNE.sco", std::string(header.begin(), header.end()));
  ScoreRecord current;
  current.exercise = "addition";
  current.program = "TRIALIEN";
  current.best = 80;
  JournalEntry entry = Sample();
  entry.saved = "-";
  bool journalFault = true;
  ASSERT_EQ(SaveResultWithJournal("ANNE", current, pupil, entry, journalFault), ScoreFileResult::Ok);
  EXPECT_FALSE(journalFault);
  EXPECT_EQ(current.attempts, 1);
  ScoreRecord stored = current;
  EXPECT_EQ(FindScoreRecord("ANNE", stored, pupil), ScoreFileResult::Ok);
  EXPECT_EQ(stored.attempts, 1);
  EXPECT_EQ(stored.best, 80);
  Read r = ReadAll(dir / "ANNE.jnl");
  ASSERT_EQ(r.entries.size(), 1u);
  EXPECT_EQ(r.entries[0].saved, "oui");

  const std::string before = dir.Read("ANNE.sco");
  fs::remove(dir / "ANNE.jnl");
  fs::create_directory(dir / "ANNE.jnl");
  EXPECT_NE(SaveResultWithJournal("ANNE", current, pupil, entry, journalFault), ScoreFileResult::Ok);
  EXPECT_TRUE(journalFault);
  EXPECT_EQ(dir.Read("ANNE.sco"), before);
  // A score file cut short of its header: nothing is written, and it is not the journal's fault.
  dir.Write("ANNE.sco", before.substr(0, 20));
  fs::remove(dir / "ANNE.jnl");
  EXPECT_EQ(SaveResultWithJournal("ANNE", current, pupil, entry, journalFault), ScoreFileResult::Damaged);
  EXPECT_FALSE(journalFault);
  EXPECT_FALSE(fs::exists(dir / "ANNE.jnl"));
}

// A run killed at any moment of its append leaves the journal whole: the entries before it
// and perhaps its own, every line complete.
TEST(Journal, KilledDuringAnAppendLeavesWholeLines) {
  test_support::TempDir dir;
  std::mt19937 random(7);
  int appended = 0;
  for (int round = 0; round < 30; ++round) {
    JournalEntry e = Sample();
    e.detail.assign(3, std::string(3000, 'y'));
    ASSERT_NO_FATAL_FAILURE(KillDuringItsWork(
        [&] { return AppendJournal(dir.path(), "ANNE", e) == ScoreFileResult::Ok; }, random));
    int now = 0;
    for (const std::string& name : JournalFiles(dir.path(), "ANNE")) {
      Read r = ReadAll(dir / name);
      EXPECT_TRUE(r.problems.empty()) << "round " << round << ", " << name << " line "
                                      << r.problems[0].line << ": " << r.problems[0].why;
      now += int(r.entries.size());
    }
    EXPECT_GT(now, appended) << "round " << round << ": the entries before and the one told";
    appended = now;
  }
}

// Killed while a result is saved with its entry: the record's attempts and the journal's
// entries stay in step. The journal is put in place first, so a kill between the two
// leaves it one entry ahead (an entry whose result did not reach the score file), never
// behind: no entry is lost.
TEST(Journal, KilledDuringASaveKeepsTheRecordAndTheJournalInStep) {
  test_support::TempDir dir;
  PupilHeader pupil;
  pupil.surname = "Dupont";
  auto header = pupil.ToBytes();
  dir.Write("ANNE.sco", std::string(header.begin(), header.end()));
  std::mt19937 random(11);
  int saved = 0, ahead = 0;
  for (int round = 0; round < 20; ++round) {
    JournalEntry e = Sample();
    ASSERT_NO_FATAL_FAILURE(KillDuringItsWork(
        [&] {
          if (chdir(dir.path().c_str()) != 0) _exit(1);
          ScoreRecord current;
          current.exercise = "addition";
          current.program = "TRIALIEN";
          current.best = 50;
          PupilHeader p;
          bool fault = false;
          return SaveResultWithJournal("ANNE", current, p, e, fault) == ScoreFileResult::Ok;
        },
        random));
    ScoreRecord stored;
    stored.exercise = "addition";
    stored.program = "TRIALIEN";
    PupilHeader read;
    ASSERT_EQ(ReadScoreFile(dir / "ANNE.sco", read, [&](const ScoreRecord& r) { if (r.SameKey(stored)) stored = r; }),
              ScoreFileResult::Ok);
    int entries = 0;
    if (fs::exists(dir / "ANNE.jnl")) {
      Read r = ReadAll(dir / "ANNE.jnl");
      EXPECT_TRUE(r.problems.empty()) << "round " << round;
      entries = int(r.entries.size());
    }
    // At most one kill fell between the two files this round.
    EXPECT_GE(entries - stored.attempts, ahead) << "round " << round;
    EXPECT_LE(entries - stored.attempts, ahead + 1) << "round " << round;
    EXPECT_GT(stored.attempts, saved) << "round " << round << ": the saves before and the one told";
    ahead = entries - stored.attempts;
    saved = stored.attempts;
  }
}

// Killed anywhere while entries wait and are put in (a waiting entry written, then an
// append that puts it in): every entry whose work was done is in the journal or still
// waiting, none twice in the journal; a last append puts every one in, once, in order.
TEST(Journal, KilledWhileWaitingEntriesArePutInLosesNoneAndDoublesNone) {
  test_support::TempDir dir;
  std::mt19937 random(5);
  host::WallTime start;
  ParseJournalTime("2027-03-15T08:00:00+01:00", start);
  auto entry = [&](int id) {
    JournalEntry e = Sample();
    e.seconds = start.seconds + id;
    e.duration = id;
    return e;
  };
  int next = 0;  // each round's entries follow those of the rounds before
  std::vector<int> required;  // the entries of the work the child told was done
  for (int round = 0; round < 30; ++round) {
    int done = 0;
    const int first = next;
    ASSERT_NO_FATAL_FAILURE(KillDuringItsWork(
        [&, id = first]() mutable {
          bool kept = KeepPendingEntry(dir.path(), "ANNE", entry(id)) == ScoreFileResult::Ok;
          bool added = AppendJournal(dir.path(), "ANNE", entry(id + 1)) == ScoreFileResult::Ok;
          id += 2;
          return kept && added;
        },
        random, &done));
    for (int id = first; id < first + 2 * done; ++id) required.push_back(id);
    next = first + 2 * done + 2;  // the work cut short may have left one of its two
    std::vector<int> journal = Durations(ReadAll(dir / "ANNE.jnl")), all = journal;
    std::set<int> once(journal.begin(), journal.end());
    EXPECT_EQ(once.size(), journal.size()) << "round " << round << ": an entry twice in the journal";
    for (const std::string& name : WaitingFiles(dir))
      for (int id : Durations(ReadAll(dir / name))) all.push_back(id);
    std::set<int> kept(all.begin(), all.end());
    for (int id : required) EXPECT_TRUE(kept.count(id)) << "round " << round << ": entry " << id << " lost";
  }
  ASSERT_EQ(AppendJournal(dir.path(), "ANNE", entry(next)), ScoreFileResult::Ok);
  EXPECT_EQ(WaitingFiles(dir), std::vector<std::string>{});
  std::vector<int> journal = Durations(ReadAll(dir / "ANNE.jnl"));
  EXPECT_TRUE(std::is_sorted(journal.begin(), journal.end()));
  EXPECT_EQ(std::set<int>(journal.begin(), journal.end()).size(), journal.size());
}

}  // namespace
}  // namespace tk
