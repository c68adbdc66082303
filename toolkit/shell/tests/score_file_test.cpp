#include "toolkit/shell/score_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "toolkit/help/tests/scripted_test.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Score files live in the current directory: every test has a fresh one.
class ScoreFileTest : public testing::InTempDir {
 protected:
  static void WriteBytes(const std::string& name, const Bytes& bytes) {
    WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }
  static Bytes ReadBytes(const std::string& name) {
    std::string s = ReadFile(name);
    return Bytes(s.begin(), s.end());
  }
};

// A counted text field of 1 + capacity bytes, the unused bytes filled with `fill`.
void Field(Bytes& out, std::string_view text, size_t capacity, uint8_t fill = 0) {
  out.push_back(uint8_t(text.size()));
  for (size_t i = 0; i < capacity; ++i)
    out.push_back(i < text.size() ? uint8_t(text[i]) : fill);
}
void Int16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}
Bytes HeaderBytes(std::string_view surname, std::string_view first, std::string_view cls,
                  uint8_t fill = 0) {
  Bytes b;
  Field(b, surname, 20, fill);
  Field(b, first, 20, fill);
  Field(b, cls, 10, fill);
  return b;
}
Bytes RecordBytes(std::string_view exercise, std::string_view program, uint16_t attempts,
                  uint16_t best, uint8_t fill = 0) {
  Bytes b;
  Field(b, exercise, 8, fill);
  Field(b, program, 8, fill);
  Int16(b, attempts);
  Int16(b, best);
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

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
  ScoreCodeList* codes = ScoreCodes();
  ASSERT_NE(codes, nullptr);
  EXPECT_TRUE(codes->Ok());
  std::vector<std::string> got;
  for (int i = 1; i <= codes->Count(); ++i) got.push_back(codes->GetText(i).str());
  EXPECT_EQ(got, (std::vector<std::string>{"A1", "ANNE", "BOB"}));
  delete codes;
}

TEST_F(ScoreFileTest, NoScoreFileGivesAnEmptyList) {
  size_t before = BytesInUse();
  ScoreCodeList* codes = ScoreCodes();
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes->Count(), 0);
  delete codes;
  EXPECT_EQ(BytesInUse(), before);
}

}  // namespace
}  // namespace tk
