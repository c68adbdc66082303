#include "toolkit/shell/score_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "platform/dos/fault.h"
#include "platform/dos/update_file.h"
#include "platform/text/cp437.h"
#include "tests/support/score_bytes.h"
#include "tests/support/temp_dir.h"
#include "toolkit/help/tests/scripted_test.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::string;
using test_support::HeaderBytes;
using test_support::RecordBytes;

// Score files live in the current directory: every test has a fresh one.
class ScoreFileTest : public testing::InTempDir {
 protected:
  static void WriteBytes(const std::string& name, const Bytes& bytes) { WriteFile(name, bytes); }
  static Bytes ReadBytes(const std::string& name) { return ReadFile(name); }
};

PupilHeader Pupil(std::string_view surname, std::string_view first, std::string_view cls) {
  PupilHeader h;
  h.surname = surname;
  h.firstName = first;
  h.className = cls;
  return h;
}
ScoreRecord Key(std::string_view exercise, std::string_view program) {
  ScoreRecord r;
  r.exercise = exercise;
  r.program = program;
  return r;
}

TEST_F(ScoreFileTest, NewFileHoldsTheHeaderByteForByte) {
  ASSERT_TRUE(CreateScoreFile("ANNE", Pupil("Dupont", "Léa"_cp, "CM2")));
  EXPECT_EQ(Names(), std::vector<std::string>{"ANNE.sco"});
  Bytes expected = HeaderBytes("Dupont", "Léa"_cp, "CM2");
  ASSERT_EQ(expected.size(), 53u);
  EXPECT_EQ(ReadBytes("ANNE.sco"), expected);
}

TEST_F(ScoreFileTest, HandMadeFileReadsBack) {
  // Unused bytes of the fields hold rubbish, as a PC's memory left them; a length byte
  // beyond its field is cut to the field; 5 trailing bytes are no record.
  Bytes file = HeaderBytes("MARTIN", "Paul", "CE1", 0xAA);
  file[42] = 30;  // class: length 30 in a field of 10
  file = file + RecordBytes("tables", "TRIALIEN", 0x0102, 100, 0x55) +
         RecordBytes("", "FRACTION", 3, 0xFFFF) + Bytes{1, 2, 3, 4, 5};
  WriteBytes("PAUL.sco", file);

  PupilHeader h;
  EXPECT_EQ(ReadPupilHeader("PAUL", h), ScoreFileResult::Ok);
  EXPECT_EQ(h.surname, "MARTIN");
  EXPECT_EQ(h.firstName, "Paul");
  EXPECT_EQ(h.className, std::string("CE1") + std::string(7, '\xAA'));

  std::vector<ScoreRecord> seen;
  EXPECT_EQ(ReadScoreRecords("PAUL", h, [&](const ScoreRecord& r) { seen.push_back(r); }),
            ScoreFileResult::Ok);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].exercise, "tables");
  EXPECT_EQ(seen[0].program, "TRIALIEN");
  EXPECT_EQ(seen[0].attempts, 258);
  EXPECT_EQ(seen[0].best, 100);
  EXPECT_EQ(seen[1].exercise, "");
  EXPECT_EQ(seen[1].best, -1);

  ScoreRecord r = Key("", "FRACTION");
  PupilHeader found;
  EXPECT_EQ(FindScoreRecord("PAUL", r, found), ScoreFileResult::Ok);
  EXPECT_EQ(r.attempts, 3);
  EXPECT_EQ(found.surname, "MARTIN");
}

TEST_F(ScoreFileTest, RecordBytesAreLittleEndianSignedWithCountedTexts) {
  ScoreRecord r = Key("addition", "TRIALIEN");
  r.attempts = 12;
  r.best = -2;
  ScoreRecord::Bytes b = r.ToBytes();
  EXPECT_EQ(Bytes(b.begin(), b.end()), RecordBytes("addition", "TRIALIEN", 12, 0xFFFE));
  ScoreRecord back = ScoreRecord::FromBytes(b.data());
  EXPECT_TRUE(back.SameKey(r));
  EXPECT_EQ(back.attempts, 12);
  EXPECT_EQ(back.best, -2);
}

TEST_F(ScoreFileTest, LookupsFindTheFileWhateverItsCase) {
  WriteBytes("anne.SCO", HeaderBytes("A", "B", "C") + RecordBytes("x", "P", 1, 50));
  PupilHeader h;
  EXPECT_EQ(ReadPupilHeader("ANNE", h), ScoreFileResult::Ok);
  EXPECT_EQ(h.surname, "A");
  ScoreRecord r = Key("x", "P");
  r.best = 70;
  EXPECT_EQ(SaveScoreRecord("ANNE", r), ScoreFileResult::Ok);
  // Written back under the name it has on disk, not beside it.
  EXPECT_EQ(Names(), std::vector<std::string>{"anne.SCO"});
  EXPECT_EQ(ReadBytes("anne.SCO"), HeaderBytes("A", "B", "C") + RecordBytes("x", "P", 0, 70));
}

TEST_F(ScoreFileTest, MissingOrDamagedFilesGiveEmptyTextsAndZeroCounts) {
  WriteBytes("SHORT.sco", Bytes(40, 7));  // less than a header
  for (const char* code : {"NOBODY", "SHORT"}) {
    PupilHeader h = Pupil("kept", "kept", "kept");
    ScoreRecord r = Key("x", "P");
    r.attempts = 5;
    r.best = 9;
    EXPECT_NE(FindScoreRecord(code, r, h), ScoreFileResult::Ok) << code;
    EXPECT_EQ(r.attempts, 0) << code;
    EXPECT_EQ(r.best, 0) << code;
    EXPECT_EQ(h.surname, "kept") << code;  // left as it was
    EXPECT_NE(ReadPupilHeader(code, h), ScoreFileResult::Ok) << code;
    EXPECT_TRUE(h.surname.empty() && h.firstName.empty() && h.className.empty()) << code;
    EXPECT_NE(SaveScoreRecord(code, r), ScoreFileResult::Ok) << code;
  }
  ScoreRecord r = Key("x", "P");
  PupilHeader h;
  EXPECT_EQ(FindScoreRecord("SHORT", r, h), ScoreFileResult::Damaged);
  EXPECT_EQ(FindScoreRecord("NOBODY", r, h), ScoreFileResult::Unavailable);
  // Nothing was made for the missing pupil, and the damaged file was not touched.
  EXPECT_EQ(Names(), std::vector<std::string>{"SHORT.sco"});
  EXPECT_EQ(ReadBytes("SHORT.sco"), Bytes(40, 7));
}

TEST_F(ScoreFileTest, SavePlacesRecordsAfterTheHeaderAndUpdatesInPlace) {
  Bytes header = HeaderBytes("N", "P", "C");
  WriteBytes("BOB.sco", header);
  ScoreRecord a = Key("tables", "TRIALIEN");
  a.attempts = 1;
  a.best = 60;
  ASSERT_EQ(SaveScoreRecord("BOB", a), ScoreFileResult::Ok);
  EXPECT_EQ(ReadBytes("BOB.sco"), header + RecordBytes("tables", "TRIALIEN", 1, 60));

  // Same exercise name from another program: a record of its own.
  ScoreRecord b = Key("tables", "FRACTION");
  b.attempts = 1;
  b.best = 20;
  ASSERT_EQ(SaveScoreRecord("BOB", b), ScoreFileResult::Ok);
  a.attempts = 2;
  a.best = 90;
  ASSERT_EQ(SaveScoreRecord("BOB", a), ScoreFileResult::Ok);
  EXPECT_EQ(ReadBytes("BOB.sco"), header + RecordBytes("tables", "TRIALIEN", 2, 90) +
                                      RecordBytes("tables", "FRACTION", 1, 20));
  EXPECT_EQ(Names(), std::vector<std::string>{"BOB.sco"});  // nothing left beside it
}

TEST_F(ScoreFileTest, ANewRecordAfterAPartialOneStaysInStepWithReaders) {
  Bytes start = HeaderBytes("N", "P", "C") + RecordBytes("one", "P", 1, 10);
  WriteBytes("ZOE.sco", start + Bytes{9, 9, 9, 9, 9});
  ScoreRecord two = Key("two", "P");
  two.attempts = 1;
  two.best = 30;
  ASSERT_EQ(SaveScoreRecord("ZOE", two), ScoreFileResult::Ok);
  EXPECT_EQ(ReadBytes("ZOE.sco"), start + RecordBytes("two", "P", 1, 30));
  ScoreRecord back = Key("two", "P");
  PupilHeader h;
  FindScoreRecord("ZOE", back, h);
  EXPECT_EQ(back.best, 30);
}

TEST_F(ScoreFileTest, AReadOnlyFileIsNeitherWrittenNorReplaced) {
  Bytes content = HeaderBytes("N", "P", "C") + RecordBytes("x", "P", 1, 10);
  WriteBytes("RO.sco", content);
  fs::permissions("RO.sco", fs::perms::owner_read | fs::perms::group_read);
  ScoreRecord r = Key("x", "P");
  r.best = 99;
  EXPECT_EQ(SaveScoreRecord("RO", r), ScoreFileResult::Unavailable);
  EXPECT_FALSE(CreateScoreFile("RO", Pupil("A", "B", "C")));
  EXPECT_EQ(ReadBytes("RO.sco"), content);
  // Still readable.
  PupilHeader h;
  EXPECT_EQ(ReadPupilHeader("RO", h), ScoreFileResult::Ok);
}

TEST_F(ScoreFileTest, CreateReplacesAnExistingFileAndRefusesBadNames) {
  WriteBytes("anne.sco", HeaderBytes("Old", "Old", "Old") + RecordBytes("x", "P", 4, 80));
  ASSERT_TRUE(CreateScoreFile("ANNE", Pupil("New", "New", "New")));
  EXPECT_EQ(Names(), std::vector<std::string>{"anne.sco"});
  EXPECT_EQ(ReadBytes("anne.sco"), HeaderBytes("New", "New", "New"));

  for (const char* bad : {"", "sub/ANNE", "NOWHERE/X"})
    EXPECT_FALSE(CreateScoreFile(bad, Pupil("A", "B", "C"))) << bad;
  EXPECT_EQ(Names(), std::vector<std::string>{"anne.sco"});
}

// The result of successive finished runs of one exercise.
TEST_F(ScoreFileTest, UpdateCountsEveryRunAndKeepsTheBestScore) {
  struct Run {
    int16_t score;
    int16_t attempts, best;  // in the file afterwards
  } runs[] = {{40, 1, 40}, {80, 2, 80}, {60, 3, 80}, {80, 4, 80}, {100, 5, 100}};
  ASSERT_TRUE(CreateScoreFile("LEA", Pupil("N", "P", "C")));
  ScoreRecord other = Key("tables", "OTHER");
  other.attempts = 7;
  other.best = 11;
  SaveScoreRecord("LEA", other);
  for (const Run& run : runs) {
    ScoreRecord current = Key("tables", "TRIALIEN");
    current.best = run.score;
    PupilHeader pupil;
    EXPECT_EQ(UpdateScoreRecord("LEA", current, pupil), ScoreFileResult::Ok);
    EXPECT_EQ(pupil.surname, "N");
    ScoreRecord stored = Key("tables", "TRIALIEN");
    FindScoreRecord("LEA", stored, pupil);
    EXPECT_EQ(stored.attempts, run.attempts) << "score " << run.score;
    EXPECT_EQ(stored.best, run.best) << "score " << run.score;
  }
  ScoreRecord untouched = Key("tables", "OTHER");
  PupilHeader pupil;
  FindScoreRecord("LEA", untouched, pupil);
  EXPECT_EQ(untouched.attempts, 7);
  EXPECT_EQ(untouched.best, 11);
  EXPECT_EQ(ReadBytes("LEA.sco").size(), 53u + 2 * 22u);
}

TEST_F(ScoreFileTest, UpdateOfAMissingFileWritesNothing) {
  ScoreRecord current = Key("tables", "TRIALIEN");
  current.best = 50;
  PupilHeader pupil;
  EXPECT_EQ(UpdateScoreRecord("GHOST", current, pupil), ScoreFileResult::Unavailable);
  EXPECT_TRUE(Names().empty());
}

TEST_F(ScoreFileTest, AttemptsStopAtTheLargestCount) {
  ASSERT_TRUE(CreateScoreFile("MAX", Pupil("N", "P", "C")));
  ScoreRecord full = Key("x", "P");
  full.attempts = 32767;
  full.best = 90;
  SaveScoreRecord("MAX", full);
  ScoreRecord current = Key("x", "P");
  current.best = 10;
  PupilHeader pupil;
  UpdateScoreRecord("MAX", current, pupil);
  ScoreRecord stored = Key("x", "P");
  FindScoreRecord("MAX", stored, pupil);
  EXPECT_EQ(stored.attempts, 32767);
  EXPECT_EQ(stored.best, 90);
}

TEST_F(ScoreFileTest, CodesAreTheScoreFilesInCapitalsSorted) {
  for (const char* name : {"ANNE.sco", "bob.SCO", "A1.sco", "anne.SCO", "notes.txt",
                           ".hidden.sco", "a.b.sco", "toolongname.sco", "léo.sco",
                           "x-y.sco", "scores"})
    WriteBytes(name, HeaderBytes("N", "P", "C"));
  fs::create_directory("DIR.sco");
  Owned<ScoreCodeList> codes = ScoreCodes();
  ASSERT_NE(codes, nullptr);
  EXPECT_TRUE(codes->Ok());
  std::vector<std::string> got;
  for (int i = 1; i <= codes->Count(); ++i) got.push_back(codes->GetText(i).str());
  EXPECT_EQ(got, (std::vector<std::string>{"A1", "ANNE", "BOB"}));
}

TEST_F(ScoreFileTest, NoScoreFileGivesAnEmptyList) {
  size_t before = BytesInUse();
  Owned<ScoreCodeList> codes = ScoreCodes();
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes->Count(), 0);
  codes.reset();
  EXPECT_EQ(BytesInUse(), before);
}


// ---- Saves shared by several runs, and what may go wrong under them ----

// A fresh directory of its own (unique: other runs of these tests may go on beside), as
// the current directory.
class SharedScoreFileTest : public ::testing::Test {
 protected:
  SharedScoreFileTest() : in_(dir_.path()) {}
  ~SharedScoreFileTest() override {
    dos::fault::Disarm();
    dos::SetLockBounds(15000, 10000);
  }
  static void WriteBytes(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static Bytes ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
  }
  static std::vector<std::string> Names(const std::string& dir = ".") {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static ScoreRecord Stored(std::string_view code, std::string_view exercise,
                            std::string_view program) {
    ScoreRecord r = Key(exercise, program);
    PupilHeader h;
    FindScoreRecord(code, r, h);
    return r;
  }
  // The finished run of one exercise with that score.
  static ScoreFileResult Finish(std::string_view code, std::string_view exercise,
                                std::string_view program, int16_t score) {
    ScoreRecord current = Key(exercise, program);
    current.best = score;
    PupilHeader pupil;
    return UpdateScoreRecord(code, current, pupil);
  }
  static std::string HostName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return host;
  }
  // A lock's holder as this boot of this PC writes it.
  static std::string ThisBoot() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return HostName() + "/" + id;
  }

  test_support::TempDir dir_;
  test_support::InDirectory in_;
};

// A pupil's file of 1 000 records, the 500th being the one the tests update.
Bytes LargeFile() {
  Bytes b = HeaderBytes("Grand", "Fichier", "CM2");
  for (int i = 0; i < 1000; ++i) {
    std::string name = "e" + std::to_string(1000 + i).substr(1);
    b = b + RecordBytes(name, "TRIALIEN", uint16_t(i), uint16_t(i % 101));
  }
  return b;
}
constexpr size_t kUpdatedAt = kPupilHeaderSize + kScoreRecordSize * 500;

// A system call of the save fails (a disk error, a full share): the history is never lost,
// nothing is left half-written, and the caller always learns that the result is not saved.
TEST_F(SharedScoreFileTest, AFaultAtAnyCallOfASaveLosesNothingAndIsReported) {
  const Bytes old = HeaderBytes("N", "P", "C") + RecordBytes("tables", "TRIALIEN", 3, 80) +
                    RecordBytes("", "FRACTION", 2, 40);
  WriteBytes("ANNE.sco", old);
  dos::fault::Arm(0, 0);
  ASSERT_EQ(Finish("ANNE", "tables", "TRIALIEN", 50), ScoreFileResult::Ok);
  const int calls = dos::fault::CallsCounted();
  const Bytes saved = ReadBytes("ANNE.sco");
  ASSERT_EQ(saved, HeaderBytes("N", "P", "C") + RecordBytes("tables", "TRIALIEN", 4, 80) +
                       RecordBytes("", "FRACTION", 2, 40));
  ASSERT_GT(calls, 15);  // lock, read, temporary file, sync, rename, folder, release
  int injected = 0, reported = 0, lost = 0;
  for (int err : {EIO, ENOSPC}) {
    for (int call = 1; call <= calls; ++call) {
      SCOPED_TRACE("call " + std::to_string(call) + (err == EIO ? " EIO" : " ENOSPC"));
      WriteBytes("ANNE.sco", old);
      dos::fault::Arm(call, err);
      ScoreFileResult r = Finish("ANNE", "tables", "TRIALIEN", 50);
      dos::fault::Disarm();
      ++injected;
      Bytes now = ReadBytes("ANNE.sco");
      if (now != old && now != saved) ++lost;
      if (r == ScoreFileResult::Ok) {
        EXPECT_EQ(now, saved) << "saved, says the save";
      } else {
        ++reported;
        // Only a failed sync of the folder, after the rename, may leave the new content.
        if (now != old) {
          EXPECT_EQ(r, ScoreFileResult::WriteFailed);
        }
      }
      // A lock whose release failed is left; it is ours, and the next save breaks it.
      std::error_code ec;
      fs::remove_all(".ANNE.sco.lck", ec);  // a folder with its holder's file
      EXPECT_EQ(Names(), std::vector<std::string>{"ANNE.sco"});
    }
  }
  EXPECT_EQ(lost, 0);
  EXPECT_GT(reported, calls);  // most calls matter, for both errors
  std::printf("faults injected: %d, reported: %d, histories lost: %d\n", injected, reported, lost);
  // After all that the next save counts, from the history as it was.
  WriteBytes("ANNE.sco", old);
  ASSERT_EQ(Finish("ANNE", "tables", "TRIALIEN", 90), ScoreFileResult::Ok);
  EXPECT_EQ(Stored("ANNE", "tables", "TRIALIEN").attempts, 4);
  EXPECT_EQ(Stored("ANNE", "tables", "TRIALIEN").best, 90);
}

// A run killed at any moment of its save (power cut, kill -9): the file is the old one or
// the new one, byte for byte, and the next run saves as if nothing had happened.
TEST_F(SharedScoreFileTest, KillsAtRandomMomentsLeaveTheOldFileOrTheNew) {
  const Bytes start = LargeFile();
  WriteBytes("BIG.sco", start);
  // Kills fall anywhere from before the first call to after the last one: the moments
  // are spread over three times the length of a save on this machine, as it is now.
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Finish("BIG", "e500", "TRIALIEN", 1), ScoreFileResult::Ok);
  auto saveUs = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - begin).count() / 5;
  WriteBytes("BIG.sco", start);
  std::mt19937 random(12345);
  const int kKills = 300;
  int damaged = 0, previous = 500;
  for (int k = 0; k < kKills; ++k) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) Finish("BIG", "e500", "TRIALIEN", 1);  // saves until killed
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (3 * saveUs + 500)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    Bytes now = ReadBytes("BIG.sco");
    bool whole = now.size() == start.size() &&
                 std::equal(start.begin(), start.begin() + kUpdatedAt + 18, now.begin()) &&
                 std::equal(start.begin() + kUpdatedAt + 20, start.end(),
                            now.begin() + kUpdatedAt + 20);
    int attempts = whole ? uint8_t(now[kUpdatedAt + 18]) | uint8_t(now[kUpdatedAt + 19]) << 8 : -1;
    if (!whole || attempts < previous) {
      ++damaged;
      ADD_FAILURE() << "kill " << k << ": the file is neither the old one nor the new one";
      WriteBytes("BIG.sco", start);
      previous = 500;
      continue;
    }
    previous = attempts;
  }
  EXPECT_EQ(damaged, 0);
  EXPECT_GT(previous, 500) << "no killed run ever finished a save";
  std::printf("kills: %d, saves completed: %d (a save takes %lld us), damaged files: %d\n",
              kKills, previous - 500, static_cast<long long>(saveUs), damaged);
  // Their locks and temporary files are in the way of nobody.
  ASSERT_EQ(Finish("BIG", "e500", "TRIALIEN", 1), ScoreFileResult::Ok);
  EXPECT_EQ(Stored("BIG", "e500", "TRIALIEN").attempts, previous + 1);
}

// Several runs of this PC finishing together for one pupil: every attempt counts.
TEST_F(SharedScoreFileTest, RunsSavingTogetherAllCount) {
  WriteBytes("ANNE.sco", HeaderBytes("N", "P", "C"));
  const int kWriters = 8, kSaves = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failed = 0;
      for (int i = 0; i < kSaves; ++i)
        failed += Finish("ANNE", w % 2 ? "tables" : "", w % 2 ? "TRIALIEN" : "FRACTION",
                         int16_t(10 * w + i)) != ScoreFileResult::Ok;
      _exit(failed);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  ScoreRecord t = Stored("ANNE", "tables", "TRIALIEN"), f = Stored("ANNE", "", "FRACTION");
  EXPECT_EQ(t.attempts, kWriters / 2 * kSaves);
  EXPECT_EQ(t.best, 10 * 7 + kSaves - 1);
  EXPECT_EQ(f.attempts, kWriters / 2 * kSaves);
  EXPECT_EQ(f.best, 10 * 6 + kSaves - 1);
  EXPECT_EQ(ReadBytes("ANNE.sco").size(), kPupilHeaderSize + 2 * kScoreRecordSize);
  EXPECT_EQ(Names(), std::vector<std::string>{"ANNE.sco"});
}

// Links planted at the names a save uses point outside the folder: nothing outside
// changes, and a score file that is itself a link is not written.
TEST_F(SharedScoreFileTest, LinksPlantedAtTheSavesNamesNeverLeadOutside) {
  test_support::TempDir outside;
  const std::string victim = outside.Write("victim", "precious");
  // A folder as a lock folder holds its holder's file.
  std::filesystem::create_directory(outside / "folder");
  outside.Write("folder/holder", "precious");
  const Bytes file = HeaderBytes("N", "P", "C") + RecordBytes("tables", "TRIALIEN", 3, 80);
  dos::SetLockBounds(3000, 200);
  struct Case {
    const char* what;
    std::string name, target;
    ScoreFileResult result;
  } cases[] = {
      {"the lock", ".ANNE.sco.lck", victim, ScoreFileResult::Ok},
      {"the lock, to nothing yet", ".ANNE.sco.lck", outside / "made", ScoreFileResult::Ok},
      {"the lock, to a folder", ".ANNE.sco.lck", outside / "folder", ScoreFileResult::Ok},
      {"a broken lock's name, to a folder", ".ANNE.sco.lck.0123456789abcdef.broken",
       outside / "folder", ScoreFileResult::Ok},
      {"the old fixed temporary name", ".ANNE.sco.new", victim, ScoreFileResult::Ok},
      {"a temporary name", ".ANNE.sco.0123456789abcdef.tmp", victim, ScoreFileResult::Ok},
      {"a broken lock's name", ".ANNE.sco.lck.0123456789abcdef.broken", victim,
       ScoreFileResult::Ok},
      {"the score file itself", "ANNE.sco", outside.Write("ANNE.sco", std::string(53, 'x')),
       ScoreFileResult::Unavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("ANNE.sco", file);
    if (c.name == "ANNE.sco") fs::remove("ANNE.sco");
    fs::create_symlink(c.target, c.name);
    // A link older than the stale bound, as one left waiting.
    timespec old[2] = {{1, 0}, {1, 0}};
    utimensat(AT_FDCWD, c.name.c_str(), old, AT_SYMLINK_NOFOLLOW);
    EXPECT_EQ(Finish("ANNE", "tables", "TRIALIEN", 90), c.result);
    EXPECT_EQ(outside.Read("victim"), "precious");
    EXPECT_EQ(outside.Read("folder/holder"), "precious");
    EXPECT_FALSE(fs::exists(outside / "made"));
    EXPECT_EQ(outside.Read("ANNE.sco"), std::string(53, 'x'));
    if (c.result == ScoreFileResult::Ok) {
      EXPECT_FALSE(fs::is_symlink("ANNE.sco"));
      EXPECT_EQ(Stored("ANNE", "tables", "TRIALIEN").attempts, 4);
    } else {
      EXPECT_TRUE(fs::is_symlink("ANNE.sco"));
    }
    std::error_code ec;
    for (const auto& name : Names()) fs::remove(name, ec);
  }
}

// Locks left behind: by a run of this PC that has ended (broken at once), by a PC that
// stopped (broken once unchanged for the stale bound), and one still held (waited for,
// then the save is refused and the file left as it was).
TEST_F(SharedScoreFileTest, LocksLeftBehindAreBrokenAndALiveOneIsWaitedFor) {
  using Clock = std::chrono::steady_clock;
  const Bytes file = HeaderBytes("N", "P", "C") + RecordBytes("tables", "TRIALIEN", 3, 80);
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  struct Case {
    const char* what;
    std::string lock;
    int waitMs, staleMs;
    ScoreFileResult result;
    double atLeast, atMost;  // seconds the save took
  } cases[] = {
      {"ended run of this PC", ThisBoot() + " " + std::to_string(ended) + " 0 t\n", 15000,
       10000, ScoreFileResult::Ok, 0, 2},
      // PCs installed from one image share a name: its pid tells nothing here.
      {"another PC of the same name", HostName() + " " + std::to_string(ended) + " 0 t\n", 400,
       10000, ScoreFileResult::Busy, 0.4, 5},
      {"this PC before it restarted",
       HostName() + "/00000000-0000-0000-0000-000000000000 " + std::to_string(ended) + " 0 t\n",
       400, 10000, ScoreFileResult::Busy, 0.4, 5},
      {"another PC", "autre-poste 123 0 t\n", 15000, 300, ScoreFileResult::Ok, 0.3, 5},
      {"empty, its writer stopped", "", 15000, 300, ScoreFileResult::Ok, 0.3, 5},
      {"held by a live run", ThisBoot() + " " + std::to_string(getppid()) + " 0 t\n", 400,
       10000, ScoreFileResult::Busy, 0.4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("ANNE.sco", file);
    std::ofstream(".ANNE.sco.lck") << c.lock;
    dos::SetLockBounds(c.waitMs, c.staleMs);
    auto begin = Clock::now();
    EXPECT_EQ(Finish("ANNE", "tables", "TRIALIEN", 90), c.result);
    double took = std::chrono::duration<double>(Clock::now() - begin).count();
    EXPECT_GE(took, c.atLeast);
    EXPECT_LE(took, c.atMost);
    if (c.result == ScoreFileResult::Ok) {
      EXPECT_EQ(Stored("ANNE", "tables", "TRIALIEN").attempts, 4);
      EXPECT_EQ(Names(), std::vector<std::string>{"ANNE.sco"});
    } else {
      EXPECT_EQ(ReadBytes("ANNE.sco"), file);
      EXPECT_EQ(Names(), (std::vector<std::string>{".ANNE.sco.lck", "ANNE.sco"}));
    }
    fs::remove(".ANNE.sco.lck");
  }
}

// What crashed or frozen saves leave (temporary files, moved locks, lock names of their
// own), of any date, even dated in the future by a PC with a wrong clock: removed by the
// next save of that file, since a holder that no longer has the lock may not commit
// (another pupil's are left alone).
TEST_F(SharedScoreFileTest, LeftoversOfEarlierSavesAreRemovedByTheNextOne) {
  WriteBytes("ANNE.sco", HeaderBytes("N", "P", "C"));
  const std::vector<std::string> ours = {
      ".ANNE.sco.00000000000000aa.tmp",      // old
      ".ANNE.sco.00000000000000bb.tmp",      // recent
      ".ANNE.sco.00000000000000cc.tmp",      // in the future
      ".ANNE.sco.00000000000000dd.1.tmp",    // a second file of one update
      ".ANNE.sco.lck.00000000000000ee.broken",
      ".ANNE.sco.lck.00000000000000ff.tmp"};
  for (const std::string& name : ours) WriteBytes(name, Bytes(10, 1));
  WriteBytes(".BOB.sco.00000000000000cc.tmp", Bytes(10, 3));  // another pupil's
  timespec old[2] = {{1, 0}, {1, 0}}, future[2] = {{time(nullptr) + 86400, 0}, {time(nullptr) + 86400, 0}};
  utimensat(AT_FDCWD, ours[0].c_str(), old, 0);
  utimensat(AT_FDCWD, ours[2].c_str(), future, 0);
  utimensat(AT_FDCWD, ".BOB.sco.00000000000000cc.tmp", old, 0);
  ASSERT_EQ(Finish("ANNE", "tables", "TRIALIEN", 90), ScoreFileResult::Ok);
  EXPECT_EQ(Names(), (std::vector<std::string>{".BOB.sco.00000000000000cc.tmp", "ANNE.sco"}));
}

// A save keeps the file's rights whatever the saver's umask (pupils of one group share
// the class folder): its mode, and its group where the saver may give it; a new file in a
// set-gid class folder gets the folder's group and group write.
TEST_F(SharedScoreFileTest, ASaveKeepsTheRightsOfTheFileAndOfTheClassFolder) {
  // A group to give: any when we may, else one of ours other than the current one.
  gid_t other = 4242;
  if (getuid() != 0) {
    gid_t groups[64];
    int n = getgroups(64, groups);
    other = getegid();
    for (int i = 0; i < n; ++i)
      if (groups[i] != getegid()) other = groups[i];
  }
  mode_t before = umask(022);
  WriteBytes("ANNE.sco", HeaderBytes("N", "P", "C"));
  ASSERT_EQ(chmod("ANNE.sco", 0664), 0);
  ASSERT_EQ(chown("ANNE.sco", uid_t(-1), other), 0);
  EXPECT_EQ(Finish("ANNE", "tables", "TRIALIEN", 90), ScoreFileResult::Ok);
  struct stat st;
  ASSERT_EQ(stat("ANNE.sco", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(st.st_gid, other);
  EXPECT_EQ(Stored("ANNE", "tables", "TRIALIEN").attempts, 1);

  ASSERT_EQ(mkdir("classe", 0775), 0);
  ASSERT_EQ(chown("classe", uid_t(-1), other), 0);
  ASSERT_EQ(chmod("classe", 02775), 0);
  {
    test_support::InDirectory in("classe");
    EXPECT_TRUE(CreateScoreFile("NEW", Pupil("N", "P", "C")));
    EXPECT_EQ(Finish("NEW", "tables", "TRIALIEN", 90), ScoreFileResult::Ok);
  }
  ASSERT_EQ(stat("classe/NEW.sco", &st), 0);
  EXPECT_EQ(st.st_gid, other);
  EXPECT_EQ(st.st_mode & 0060, 0060u) << std::oct << (st.st_mode & 07777);
  umask(before);
}

// A file far above the save bound (a copy gone wrong, a file that is not a pupil's) is
// refused by every reader and by a save as damaged, without being read: in constant memory
// and at once, whatever its size. One byte above the bound is enough.
TEST_F(SharedScoreFileTest, AFileAboveTheSaveBoundIsRefusedByEveryReader) {
  for (off_t size : {off_t(kMaxScoreFileSize) + 1, off_t(3) << 30}) {
    SCOPED_TRACE(size);
    WriteBytes("HUGE.sco", HeaderBytes("N", "P", "C") + RecordBytes("tables", "TRIALIEN", 3, 80));
    ASSERT_EQ(truncate("HUGE.sco", size), 0);  // sparse: no disk used
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    long rssBefore = usage.ru_maxrss;
    auto begin = std::chrono::steady_clock::now();
    PupilHeader header;
    header.surname = "kept";
    EXPECT_EQ(ReadPupilHeader("HUGE", header), ScoreFileResult::Damaged);
    EXPECT_TRUE(header.surname.empty());
    ScoreRecord r = Key("tables", "TRIALIEN");
    EXPECT_EQ(FindScoreRecord("HUGE", r, header), ScoreFileResult::Damaged);
    EXPECT_EQ(r.attempts, 0);
    ScoreFileShape shape;
    int visited = 0;
    EXPECT_EQ(ReadScoreFile("HUGE.sco", header, [&](const ScoreRecord&) { ++visited; }, &shape),
              ScoreFileResult::Damaged);
    EXPECT_TRUE(shape.tooLarge);
    EXPECT_EQ(visited, 0);
    EXPECT_EQ(Finish("HUGE", "tables", "TRIALIEN", 90), ScoreFileResult::Damaged);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - rssBefore, 8 * 1024) << "kB more at the peak";
    EXPECT_LT(took, 2.0);
    EXPECT_EQ(fs::file_size("HUGE.sco"), uintmax_t(size));
    fs::remove("HUGE.sco");
  }
}

// Waits for `child` to stop (SIGSTOP) or to end, for at most 10 s; true when it stopped.
bool StoppedWithin(pid_t child) {
  for (int i = 0; i < 1000; ++i) {
    int status = 0;
    pid_t got = waitpid(child, &status, WNOHANG | WUNTRACED);
    if (got == child) return WIFSTOPPED(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A run frozen at one moment of its save for longer than the stale bound (a laptop closed
// during the save, a stalled PC or network): another run takes the lock as stale and
// saves, and then the frozen one goes on. Each result is in the file or its run was told;
// and the frozen run's release never takes away the lock of the run that broke its own.
TEST_F(SharedScoreFileTest, ARunFrozenAnywhereInItsSaveLosesNoResultSilently) {
  using dos::fault::Point;
  const Bytes old = HeaderBytes("N", "P", "C") + RecordBytes("tables", "TRIALIEN", 3, 80);
  int saved = 0, told = 0, lost = 0;
  for (auto [at, during] : {std::pair{Point::Locked, false}, {Point::Locked, true},
                            {Point::Commit, false}, {Point::Commit, true},
                            {Point::Release, false}, {Point::Release, true}}) {
    // The frozen run goes on while the other one holds the lock, or after its save.
    const char* when = during ? "during the other's save" : "after the other's save";
    SCOPED_TRACE(std::string(dos::fault::PointName(at)) + ", " + when);
    WriteBytes("ANNE.sco", old);
    dos::SetLockBounds(5000, 300);
    int result[2];
    ASSERT_EQ(pipe(result), 0);
    pid_t frozen = fork();
    ASSERT_GE(frozen, 0);
    if (frozen == 0) {
      bool once = false;
      dos::fault::SetPauseHook([&](Point p) {
        if (p == at && !once) once = true, raise(SIGSTOP);
      });
      char r = char(Finish("ANNE", "tables", "TRIALIEN", 50));
      _exit(write(result[1], &r, 1) == 1 ? 0 : 1);
    }
    close(result[1]);
    ASSERT_TRUE(StoppedWithin(frozen));
    bool lockKept = true;
    dos::fault::SetPauseHook([&](Point p) {
      if (p != Point::Locked || !during) return;
      kill(frozen, SIGCONT);
      int status = 0;
      waitpid(frozen, &status, 0);
      lockKept = fs::exists(".ANNE.sco.lck");
    });
    auto begin = std::chrono::steady_clock::now();
    ScoreFileResult other = Finish("ANNE", "tables", "TRIALIEN", 60);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    dos::fault::SetPauseHook(nullptr);
    kill(frozen, SIGCONT);
    waitpid(frozen, nullptr, 0);
    char r = -1;
    ASSERT_EQ(read(result[0], &r, 1), 1);
    close(result[0]);
    ScoreFileResult mine = ScoreFileResult(r);
    EXPECT_TRUE(lockKept) << "the frozen run's release took away the other run's lock";
    int oks = (other == ScoreFileResult::Ok) + (mine == ScoreFileResult::Ok);
    int counted = Stored("ANNE", "tables", "TRIALIEN").attempts - 3;
    saved += counted;
    told += 2 - oks;
    if (counted < oks) lost += oks - counted;
    EXPECT_EQ(counted, oks) << "said saved: " << oks << ", in the file: " << counted;
    EXPECT_EQ(other, ScoreFileResult::Ok);
    EXPECT_EQ(Stored("ANNE", "tables", "TRIALIEN").best, 80);
    EXPECT_LT(waited, 3.0);
    std::printf("frozen at %s, going on %s: results saved %d of 2, told %d, other run waited "
                "%.2f s\n", dos::fault::PointName(at), when, counted, 2 - oks, waited);
    std::error_code ec;
    fs::remove_all(".ANNE.sco.lck", ec);
  }
  EXPECT_EQ(lost, 0) << "results said saved and not in the file";
  std::printf("frozen runs: saved %d, told %d, lost silently %d\n", saved, told, lost);
}

// A pupil registered on another PC while this one was typing the same code keeps the
// file and its results.
TEST_F(SharedScoreFileTest, RegistrationKeepsAFileMadeMeanwhile) {
  const Bytes theirs = HeaderBytes("Autre", "Poste", "CM1") + RecordBytes("x", "P", 2, 70);
  WriteBytes("ANNE.sco", theirs);
  EXPECT_TRUE(CreateScoreFile("ANNE", Pupil("Moi", "Ici", "CE2"), false));
  EXPECT_EQ(ReadBytes("ANNE.sco"), theirs);
  EXPECT_TRUE(CreateScoreFile("NEW", Pupil("Moi", "Ici", "CE2"), false));
  EXPECT_EQ(ReadBytes("NEW.sco"), HeaderBytes("Moi", "Ici", "CE2"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"ANNE.sco", "NEW.sco"}));
}

}  // namespace
}  // namespace tk
