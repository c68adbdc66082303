// A class's score files shared by runs finishing at the same moment, on one PC and on two
// PCs mounting the class folder over a network file system; and a save that meets a
// failing disk. Real runs of both programs, headless, for one pupil.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/fault.h"
#include "platform/dos/update_file.h"
#include "tests/sharing/network_share.h"
#include "tests/sharing/runs.h"
#include "tests/support/e2e.h"
#include "tests/support/score_bytes.h"
#include "toolkit/shell/score_file.h"
#include "toolkit/shell/tests/program_e2e.h"

namespace {

namespace fs = std::filesystem;
using test_support::RecordBytes;
using shell_e2e::PupilFile;

// One run of each program for pupil ANNE: trialien fails 19 checks on "tables" (5 %),
// fraction answers the one exercise of a series right (100 %); each closes its result.
std::string TrialienScript() {
  std::string s;
  for (int i = 0; i < 19; ++i) s += "key Enter\nwait 5\nkey Enter\nwait 5\n";
  return s + "key Enter\nwait 5\nkey Enter\n";
}
const std::string kFractionScript = "type 1\nkey Tab\ntype 2\nkey Enter\nwait 5\nkey Enter\n";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Counts {
  int trialien = 0, fraction = 0;
};

// The class folder with ANNE registered, and the series of one exercise (outside it).
class SharedFolder {
 public:
  SharedFolder() {
    fs::create_directories(folder());
    std::ofstream(folder() / "ANNE.sco", std::ios::binary) << PupilFile("Dupont", "Jean", "CE1");
    files_.Write("one.dat", "F=f01.pcx\r\nQ=?\r\nN=1\r\nD=2\r\n");
    // Named by its full path: a relative one is taken from the current directory first,
    // which differs with each PC's mount.
    series_ = fs::absolute(files_ / "one.dat").string();
  }
  fs::path folder() const { return top_ / "classe"; }
  fs::path work() const { return top_.path(); }

  // Runs `programs` ('t' trialien, 'f' fraction) at once, each in the folder given for it,
  // and checks that all ended normally (no message was left unanswered), that the file
  // counts every run and that the journal has each run's entry once. Answers false when a
  // record or an entry was lost or doubled.
  bool Burst(const std::string& programs, const std::vector<fs::path>& dirs, Counts& counts,
             int& lost) {
    std::vector<sharing::HeldRun> runs;
    for (size_t i = 0; i < programs.size(); ++i) {
      bool t = programs[i] == 't';
      std::string err = (top_ / ("err" + std::to_string(i))).string();
      // A message after the result (the result not saved) is caught in a dump of its own.
      std::string shown = (top_ / ("shown" + std::to_string(i) + ".json")).string();
      fs::remove(shown);
      std::string script = (t ? TrialienScript() : kFractionScript) + "wait 5\ndump " + shown +
                           "\nkey Enter\n";
      // Each run has a PC name of its own, which its journal entry carries.
      std::string pc = "PC-" + std::string(1, char('A' + i % dirs.size())) + "-" + std::to_string(runs_ + int(i));
      machines_.push_back(pc);
      runs.push_back(sharing::StartHeld(
          t ? "trialien" : "fraction",
          {"--seed=" + std::to_string(++seed_), t ? "tables" : series_, "ANNE"},
          dirs[i % dirs.size()].string(), script, err, {"SUITE_MACHINE=" + pc}));
      EXPECT_GT(runs.back().pid, 0);
      (t ? counts.trialien : counts.fraction)++;
    }
    std::vector<std::string> errors;
    auto begin = std::chrono::steady_clock::now();
    std::vector<int> codes = sharing::ReleaseAndWait(runs, errors);
    longest_ = std::max(longest_, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    for (size_t i = 0; i < codes.size(); ++i) {
      stuck_ = stuck_ || codes[i] == -1;
      e2e::Dump shown;
      bool told = e2e::ReadDump(top_ / ("shown" + std::to_string(i) + ".json"), shown) &&
                  shown.Find("InfoBox");
      EXPECT_FALSE(told) << programs[i] << " in " << dirs[i % dirs.size()] << ": "
                         << shown.Find("InfoBox")->message;
      EXPECT_EQ(codes[i], 0) << programs[i] << " in " << dirs[i % dirs.size()] << ": " << errors[i];
    }
    std::string bytes = ReadFile(folder() / "ANNE.sco");
    std::string expected = PupilFile("Dupont", "Jean", "CE1");
    // The first run of each program to save puts its record first.
    std::string t = RecordBytes("tables", "TRIALIEN", counts.trialien, 5);
    std::string f = RecordBytes("", "FRACTION", counts.fraction, 100);
    bool good = bytes == expected + t + f || bytes == expected + f + t ||
                (counts.fraction == 0 && bytes == expected + t) ||
                (counts.trialien == 0 && bytes == expected + f);
    if (!good) {
      // Each record lost is counted once: the counts go on from what the file holds.
      Counts stored;
      for (size_t at = 53; at + 22 <= bytes.size(); at += 22) {
        int attempts = uint8_t(bytes[at + 18]) | uint8_t(bytes[at + 19]) << 8;
        (bytes.compare(at + 10, 8, "FRACTION") == 0 ? stored.fraction : stored.trialien) += attempts;
      }
      lost += counts.trialien + counts.fraction - stored.trialien - stored.fraction;
      counts = stored;
      ADD_FAILURE() << "the file after the runs is not what they all saved";
    }
    // Nothing but the score file and the journal is left in the folder (FUSE's own
    // ".fuse_hidden" files, for files replaced while the mount still had them open, are not
    // ours).
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder()))
      if (e.path().filename().string().rfind(".fuse_hidden", 0) != 0)
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ANNE.jnl", "ANNE.sco"}));
    // Every run's end is in the journal once, whole: one line each after the names of the
    // fields, told apart by the run's PC name (the second field).
    runs_ += int(programs.size());
    std::string journal = ReadFile(folder() / "ANNE.jnl");
    std::map<std::string, int> seen;
    int entries = -1;
    for (size_t at = 0; at < journal.size(); at = journal.find('\n', at) + 1) {
      size_t end = journal.find('\n', at);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a line without its end in the journal";
        break;
      }
      if (++entries == 0) continue;
      size_t field = journal.find(';', at) + 1;
      seen[journal.substr(field, journal.find(';', field) - field)]++;
    }
    int missing = 0, doubled = 0;
    for (size_t i = machines_.size() - programs.size(); i < machines_.size(); ++i) {
      const std::string& pc = machines_[i];
      if (seen[pc] == 0) ++missing, ADD_FAILURE() << "no journal entry for the run of " << pc;
      if (seen[pc] > 1) ++doubled, ADD_FAILURE() << pc << "'s entry is " << seen[pc] << " times in the journal";
    }
    EXPECT_EQ(entries, runs_) << "entries lost or added in the journal";
    lostEntries_ += missing;
    doubledEntries_ += doubled;
    return good && entries == runs_ && missing == 0 && doubled == 0;
  }

  // A run did not end within the minute given to a burst (a mount's client hangs).
  bool stuck() const { return stuck_; }
  int lostEntries() const { return lostEntries_; }
  int doubledEntries() const { return doubledEntries_; }
  // The longest time from the start of a burst to the end of its last run, in seconds.
  double longest() const { return longest_; }

 private:
  e2e::TempDir files_;
  e2e::TempDir top_;
  std::string series_;
  int seed_ = 0;
  int runs_ = 0;  // runs started in the folder so far
  std::vector<std::string> machines_;  // the PC name of each run
  int lostEntries_ = 0, doubledEntries_ = 0;
  double longest_ = 0;
  bool stuck_ = false;
};

// Pairs, then bursts of eight, of both programs finishing together for one pupil. Runs go
// to the PCs in turn: each pair of one program spans both, and each PC has two runs of each
// program in a burst.
void SharedRuns(SharedFolder& share, const std::vector<fs::path>& pcs, const char* where) {
  Counts counts;
  int lost = 0, pairs = 0, bursts = 0;
  // After a run that did not end, the rest would only wait as long.
  for (int i = 0; i < 12 && !share.stuck(); ++i, ++pairs) {
    const char* pair[] = {"tf", "tt", "ff"};
    EXPECT_TRUE(share.Burst(pair[i % 3], pcs, counts, lost)) << "pair " << i;
  }
  for (int i = 0; i < 6 && !share.stuck(); ++i, ++bursts)
    EXPECT_TRUE(share.Burst("ttffttff", pcs, counts, lost)) << "burst " << i;
  EXPECT_FALSE(share.stuck()) << "a run did not end within a minute";
  EXPECT_EQ(lost, 0);
  // A save that waited for a lock to the end of the wait (15 s), or for a lock to grow
  // stale (10 s), would show here.
  EXPECT_LT(share.longest(), 9.0) << "a run waited about as long as a lock's bound";
  std::printf("%s: pairs %d, bursts of 8: %d, runs %d, records lost %d, journal entries lost %d, "
              "doubled %d, longest burst %.1f s\n", where, pairs, bursts,
              counts.trialien + counts.fraction, lost, share.lostEntries(), share.doubledEntries(),
              share.longest());
}

TEST(SharedScoreFiles, RunsOfBothProgramsFinishingTogetherAllCount) {
  SharedFolder share;
  SharedRuns(share, {share.folder()}, "one PC");
}

// Two PCs: the same folder through two network mounts, four runs on each at a time.
TEST(SharedScoreFiles, TwoPCsOnANetworkShareAllCount) {
  SharedFolder share;
  sharing::NetworkShare net(share.folder().string(), share.work().string());
  if (net.missing()) GTEST_SKIP() << "no network file system to test with: " << net.problem();
  ASSERT_EQ(net.problem(), "");
  // Each mount is an SFTP connection of its own: what one writes the other reads back
  // only through the server, as between two PCs.
  SharedRuns(share, {net.mountA(), net.mountB()}, "two PCs over sshfs");
}

// The same over sshfs mounted with its default options, which keep a file's size and
// names for a while after another PC replaced it: a save is never built on that stale view.
TEST(SharedScoreFiles, TwoPCsOnADefaultOptionsSshfsAllCount) {
  SharedFolder share;
  sharing::NetworkShare net(share.folder().string(), share.work().string(), false);
  if (net.missing()) GTEST_SKIP() << "no network file system to test with: " << net.problem();
  ASSERT_EQ(net.problem(), "");
  SharedRuns(share, {net.mountA(), net.mountB()}, "two PCs over sshfs, default options");
}

// smbnetfs itself stops answering now and then under load (about once in 30 to 50 runs of
// these tests, for a minute or for good, even to a bare stat of its mount): a test caught by
// that says so and runs once more on a fresh share with fresh clients. A second such stop,
// or any other failure, fails the test. `attempt` tells in `hung` which client no longer
// answers (left empty when none).
void OnAFreshShareIfTheClientHangs(const std::function<void(std::string& hung)>& attempt) {
  for (int round = 0;; ++round) {
    testing::TestPartResultArray results;
    std::string hung;
    {
      testing::ScopedFakeTestPartResultReporter catcher(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      attempt(hung);
    }
    if (!hung.empty() && round == 0) {
      std::printf("%s: tried again on a fresh share (%d failures of that try not counted)\n",
                  hung.c_str(), results.size());
      continue;
    }
    for (int i = 0; i < results.size(); ++i) {
      const testing::TestPartResult& r = results.GetTestPartResult(i);
      if (r.skipped()) GTEST_SKIP() << r.message();
      ADD_FAILURE_AT(r.file_name() ? r.file_name() : __FILE__, r.line_number()) << r.message();
    }
    if (!hung.empty()) ADD_FAILURE() << hung << ", on the fresh share too";
    return;
  }
}

// Two PCs on an SMB share (Samba, the FUSE client smbnetfs): a client reading a file
// makes another's rename over it or removal of it fail for a moment (EBUSY), the share has
// no hard links, and two clients' exclusive creates of one file may both succeed.
TEST(SharedScoreFiles, TwoPCsOnAnSmbShareAllCount) {
  OnAFreshShareIfTheClientHangs([](std::string& hung) {
    SharedFolder share;
    sharing::SmbShare smb(share.folder().string(), share.work().string());
    if (smb.missing()) GTEST_SKIP() << "no SMB share to test with: " << smb.problem();
    ASSERT_EQ(smb.problem(), "");
    SharedRuns(share, {smb.folderA(), smb.folderB()}, "two PCs over SMB");
    if (share.stuck()) hung = smb.Hung();
  });
}

// The teacher runs bilan over and over on one PC while pupils' runs on both PCs save: no
// result is lost, nobody is told anything, and no save waits anywhere near the lock's
// bound (bilan holds each file open only while it reads it).
TEST(SharedScoreFiles, SavesWhileBilanLoopsOverSmbAllCount) {
  OnAFreshShareIfTheClientHangs([](std::string& hung) {
    SharedFolder share;
    sharing::SmbShare smb(share.folder().string(), share.work().string());
    if (smb.missing()) GTEST_SKIP() << "no SMB share to test with: " << smb.problem();
    ASSERT_EQ(smb.problem(), "");
    // bilan in a loop, until told to stop, counting its runs.
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    const std::string bilan = e2e::ProgramPath("bilan").string(), report = (share.work() / "bilan.txt").string();
    pid_t teacher = fork();
    ASSERT_GE(teacher, 0);
    if (teacher == 0) {
      close(stop[1]);
      fcntl(stop[0], F_SETFL, O_NONBLOCK);
      int runs = 0;
      char c;
      for (int i = 0; i < 2000 && read(stop[0], &c, 1) < 0; ++i, ++runs) {
        pid_t one = fork();
        if (one == 0) {
          int out = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          dup2(out, 1), dup2(out, 2);
          execl(bilan.c_str(), bilan.c_str(), smb.folderB().c_str(), static_cast<char*>(nullptr));
          _exit(127);
        }
        sharing::WaitWithin(one, 20);
      }
      _exit(runs > 255 ? 255 : runs);
    }
    close(stop[0]);
    auto begin = std::chrono::steady_clock::now();
    SharedRuns(share, {smb.folderA(), smb.folderB()}, "two PCs over SMB, bilan looping");
    if (share.stuck()) hung = smb.Hung();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    close(stop[1]);
    int bilans = sharing::WaitWithin(teacher, 30);
    EXPECT_GT(bilans, 3) << "bilan hardly ran";
    // 18 rounds of runs: a save that waited the bound (15 s) would show.
    EXPECT_LT(took, 60.0);
    std::printf("bilan ran %d times while the runs saved (%.1f s)\n", bilans, took);
  });
}

// Runs `save` in a child process whose current directory is `dir` (a PC's mount), after
// it has looked at the pupil's file and `go` has been called; its result.
tk::ScoreFileResult SaveAfterLooking(const fs::path& dir, const std::string& exercise,
                                     const std::function<void()>& go) {
  int ready[2], start[2], done[2];
  if (pipe(ready) != 0 || pipe(start) != 0 || pipe(done) != 0) return tk::ScoreFileResult::WriteFailed;
  pid_t child = fork();
  if (child == 0) {
    char c = 0;
    if (chdir(dir.c_str()) != 0) _exit(1);
    tk::ScoreRecord r;
    r.exercise = exercise;
    r.program = "TRIALIEN";
    tk::PupilHeader h;
    tk::FindScoreRecord("ANNE", r, h);  // the mount keeps what it saw: size, names
    if (write(ready[1], &c, 1) != 1 || read(start[0], &c, 1) != 1) _exit(1);
    r.best = 50;
    c = char(tk::UpdateScoreRecord("ANNE", r, h));
    _exit(write(done[1], &c, 1) == 1 ? 0 : 1);
  }
  char c = 0;
  bool ok = read(ready[0], &c, 1) == 1;
  go();
  ok = ok && write(start[1], &c, 1) == 1 && read(done[0], &c, 1) == 1;
  sharing::WaitWithin(child, 30);
  for (int fd : {ready[0], ready[1], start[0], start[1], done[0], done[1]}) close(fd);
  return ok ? tk::ScoreFileResult(c) : tk::ScoreFileResult::WriteFailed;
}

// Pairs aimed at a mount's cache: a PC looks at the pupil's file (its mount keeps the
// size it saw), the other PC adds a first result for an exercise, and the first PC adds
// another one right after. Both results stay, with sshfs's default options as with the
// guide's; a result is never lost without a word.
TEST(SharedScoreFiles, AMountsCachedViewNeverHidesAnotherPCsNewResult) {
  for (bool guide : {false, true}) {
    SCOPED_TRACE(guide ? "the guide's options" : "sshfs's default options");
    SharedFolder share;
    sharing::NetworkShare net(share.folder().string(), share.work().string(), guide);
    if (net.missing()) GTEST_SKIP() << "no network file system to test with: " << net.problem();
    ASSERT_EQ(net.problem(), "");
    const int kPairs = 10;
    int lost = 0, told = 0;
    for (int i = 0; i < kPairs; ++i) {
      tk::ScoreFileResult first = tk::ScoreFileResult::WriteFailed;
      tk::ScoreFileResult second = SaveAfterLooking(net.mountB(), "b" + std::to_string(i), [&] {
        first = SaveAfterLooking(net.mountA(), "a" + std::to_string(i), [] {});
      });
      std::string bytes = ReadFile(share.folder() / "ANNE.sco");
      for (auto [name, result] : {std::pair{"a" + std::to_string(i), first},
                                  std::pair{"b" + std::to_string(i), second}}) {
        bool there = bytes.find(RecordBytes(name, "TRIALIEN", 1, 50)) != std::string::npos;
        if (result != tk::ScoreFileResult::Ok) ++told;
        else if (!there) ++lost;
      }
    }
    EXPECT_EQ(lost, 0) << "results said saved and not in the file";
    EXPECT_EQ(told, 0);
    std::printf("%s: pairs %d, results lost %d, told %d\n",
                guide ? "guide's options" : "default options", kPairs, lost, told);
  }
}

// A network client that answers nothing but EIO for the whole wait (a dead connection) is
// failing, not busy: the save says the file could not be written, never that another PC
// holds it, which would send the teacher looking for the wrong PC.
TEST(SharedScoreFiles, AClientThatOnlyFailsIsNotCalledBusy) {
  SharedFolder share;
  sharing::NetworkShare net(share.folder().string(), share.work().string());
  if (net.missing()) GTEST_SKIP() << "no network file system to test with: " << net.problem();
  ASSERT_EQ(net.problem(), "");
  dos::SetLockBounds(300, 10000);
  dos::fault::Arm(1, EIO, 1 << 30);
  dos::UpdateResult r = dos::UnderLock(net.mountA() + "/ANNE.sco",
                                       [](dos::LockedFiles&) { return dos::UpdateResult::Ok; });
  dos::fault::Disarm();
  dos::SetLockBounds(15000, 10000);
  EXPECT_EQ(r, dos::UpdateResult::WriteFailed);
}

// A failing disk under a real save (EIO, ENOSPC at each of its system calls): the history
// stays whole, and whenever the result did not reach the file the pupil is told.
TEST(SharedScoreFiles, AFaultInARealSaveIsAlwaysTold) {
  e2e::TempDir files;
  files.Write("one.dat", "F=f01.pcx\r\nQ=?\r\nN=1\r\nD=2\r\n");
  std::string series =
      fs::relative(fs::absolute(files / "one.dat"), fs::canonical(SUITE_BIN_DIR)).string();
  const std::string old = PupilFile("Dupont", "Jean", "CE1") +
                          RecordBytes("tables", "TRIALIEN", 7, 60) +
                          RecordBytes("", "FRACTION", 3, 80);
  const std::string saved = PupilFile("Dupont", "Jean", "CE1") +
                            RecordBytes("tables", "TRIALIEN", 7, 60) +
                            RecordBytes("", "FRACTION", 4, 100);
  const std::string script = kFractionScript.substr(0, kFractionScript.rfind("key Enter")) +
                             "dump result.json\nkey Enter\nwait 5\ndump after.json\nkey Enter\n";
  int injected = 0, told = 0, lost = 0, silent = 0;
  for (const char* err : {"EIO", "ENOSPC"}) {
    for (int call = 1; call <= 40; ++call) {
      SCOPED_TRACE(std::string(err) + " at call " + std::to_string(call));
      e2e::TempDir dir;
      dir.Write("ANNE.sco", old);
      dir.Write(".script", script);
      e2e::RunResult r = e2e::Run(e2e::ProgramPath("fraction"),
                                  {"--script=.script", "--seed=1", series, "ANNE"}, dir.path(),
                                  {"SUITE_FAULT=" + std::to_string(call) + ":" + err});
      (void)r;
      ++injected;
      std::string now = dir.Read("ANNE.sco");
      e2e::Dump after;
      bool warned = false;
      if (e2e::ReadDump(dir / "after.json", after) && after.Find("InfoBox"))
        warned = after.Find("InfoBox")->message.rfind("Attention : ton résultat n'a pas été "
                                                      "enregistré !", 0) == 0;
      told += warned;
      if (now != old && now != saved) ++lost;
      if (now != saved && !warned) ++silent;
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(silent, 0) << "a result not saved and nothing said";
  EXPECT_GT(told, 20);
  std::printf("faults injected in real saves: %d, told: %d, histories lost: %d\n", injected, told,
              lost);
}

}  // namespace
