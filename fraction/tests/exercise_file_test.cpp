// The exercise file: which file, its lines turned into the records, and the points.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fraction/exercise_file.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "toolkit/help/tests/scripted_test.h"
#include "toolkit/system/files.h"
#include "toolkit/system/memory.h"

namespace fraction {
namespace {

using tk::testing::InTempDir;

// The cases fix the accepted form: leading spaces but no tab, an optional sign, then decimal
// digits, or `$` and hexadecimal digits, up to the very end of the text. Anything else, and any
// value outside -32768 to 32767, gives 0, so a caller cannot tell a bad number from a written
// zero. `$FFFF` is 65535 and gives 0 rather than wrapping to -1, while `-$8000` is exactly the
// lowest value.
TEST(ParseWhole, TakesWholeNumbersOnlyWithinSixteenBits) {
  struct Case {
    std::string value;
    int16_t expected;
  } cases[] = {
      {"12", 12},        {"2x", 0},          {" 7", 7},          {"7 ", 0},
      {"   -3", -3},     {"+5", 5},          {"-", 0},           {"", 0},
      {"   ", 0},        {"$1F", 31},        {"$1f", 31},        {"-$10", -16},
      {"$", 0},          {"$G", 0},          {"0x10", 0},        {"1 2", 0},
      {"32767", 32767},  {"32768", 0},       {"-32768", -32768}, {"-32769", 0},
      {"$7FFF", 32767},  {"$8000", 0},       {"$FFFF", 0},       {"-$8000", -32768},
      {"99999999999999999999", 0},           {"000000000000000000042", 42},
      {"3.5", 0},        {"3,5", 0},         {"--3", 0},         {"\t3", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWhole(c.value), c.expected) << '"' << c.value << '"';
}

// The share is 100 / count rounded up. With 3 exercises 33 points each would stop at 99, so each
// is worth 34 and a perfect run adds up to 102.
TEST(PointsFor, IsTheSmallestShareThatMakesAHundred) {
  const int16_t expected[] = {100, 50, 34, 25, 20, 17, 15, 13, 12, 10,
                              10,  9,  8,  8,  7,  7,  6,  6,  6,  5};
  for (int count = 1; count <= 20; ++count) EXPECT_EQ(PointsFor(count), expected[count - 1]) << count;
}

class ExerciseFileTest : public InTempDir {
 protected:
  void TearDown() override {
    exercises = ExerciseTable();
    InTempDir::TearDown();
  }

  LoadResult Load(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    WriteFile("series.dat", bytes);
    return LoadExercises("series.dat", exercises);
  }
  std::vector<std::string> Questions(int i) const {
    std::vector<std::string> out;
    const tk::StringList* q = exercises[size_t(i)].questions.get();
    if (q)
      for (int k = 1; k <= q->Count(); ++k) out.push_back(q->GetText(k).str());
    return out;
  }

  ExerciseTable exercises;
};

TEST_F(ExerciseFileTest, ReadsEachExerciseInFileOrder) {
  LoadResult r = Load({"* a comment", "F=fig1.pcx", "Q=Quelle fraction", "Q=est coloriée ?", "N=3",
                       "D=4", "", "F=fig2.pcx", "N=1", "D=2"});
  EXPECT_EQ(r.failure, LoadResult::None);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(exercises[0].picture, "fig1.pcx");
  // The file is UTF-8: its texts come in code page 437.
  EXPECT_EQ(Questions(0), (std::vector<std::string>{"Quelle fraction", std::string("est coloriée ?"_cp)}));
  EXPECT_EQ(exercises[0].numerator, 3);
  EXPECT_EQ(exercises[0].denominator, 4);
  EXPECT_EQ(exercises[1].picture, "fig2.pcx");
  ASSERT_NE(exercises[1].questions, nullptr);  // an exercise without questions has an empty list
  EXPECT_EQ(exercises[1].questions->Count(), 0);
  EXPECT_EQ(exercises[1].numerator, 1);
  EXPECT_EQ(exercises[1].denominator, 2);
  // Slots past the count keep a null list and zero numbers, so the whole table can be walked
  // without knowing the count.
  for (size_t i = 2; i < exercises.size(); ++i) {
    EXPECT_EQ(exercises[i].questions, nullptr) << i;
    EXPECT_EQ(exercises[i].numerator, 0) << i;
  }
}

// The first character chooses the kind, the second is skipped whatever it is, and the value starts
// at the third. "FXc.pcx" therefore names the picture "c.pcx", and "Q q" asks the question "q".
TEST_F(ExerciseFileTest, KindsInAnyCaseAndAnySeparator) {
  LoadResult r = Load({"f=a.pcx", "q=une question", "n=1", "d=2", "F:b.pcx", "Q q", "N 5", "D#6",
                       "FXc.pcx", "N=7"});
  ASSERT_EQ(r.count, 3);
  EXPECT_EQ(exercises[0].picture, "a.pcx");
  EXPECT_EQ(Questions(0), std::vector<std::string>{"une question"});
  EXPECT_EQ(exercises[0].numerator, 1);
  EXPECT_EQ(exercises[0].denominator, 2);
  EXPECT_EQ(exercises[1].picture, "b.pcx");
  EXPECT_EQ(Questions(1), std::vector<std::string>{"q"});
  EXPECT_EQ(exercises[1].numerator, 5);
  EXPECT_EQ(exercises[1].denominator, 6);
  EXPECT_EQ(exercises[2].picture, "c.pcx");
  EXPECT_EQ(exercises[2].numerator, 7);
  EXPECT_EQ(exercises[2].denominator, 0);  // no "D" line
}

TEST_F(ExerciseFileTest, NumberLinesAreTakenAsGiven) {
  struct Case {
    std::string line;
    int16_t expected;
  } cases[] = {{"N 12", 12}, {"N12x", 0}, {"N  7", 7}, {"N 7 ", 0}, {"N=$20", 32},
               {"N=70000", 0}, {"N=", 0}, {"N", 0}};
  for (const Case& c : cases) {
    exercises = ExerciseTable();
    Load({"F=a.pcx", c.line});
    EXPECT_EQ(exercises[0].numerator, c.expected) << c.line;
  }
}

// A blank or unknown line does not close the exercise: N=3 and D=8 still reach a.pcx and replace
// its earlier 1 and 2.
TEST_F(ExerciseFileTest, TheLastNumberLineCountsAndOtherLinesAreIgnored) {
  LoadResult r = Load({"F=a.pcx", "N=1", "D=2", "", "   ", "X=9", "N=3", "é=1", "D=8"});
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(exercises[0].numerator, 3);
  EXPECT_EQ(exercises[0].denominator, 8);
  // "   " is not empty: a line of kind " ", ignored like "X=9".
  EXPECT_EQ(Questions(0), std::vector<std::string>{});
}

TEST_F(ExerciseFileTest, LinesBeforeTheFirstExerciseBelongToNone) {
  LoadResult r = Load({"Q=lost", "N=9", "D=9", "F=a.pcx", "Q=kept"});
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(Questions(0), std::vector<std::string>{"kept"});
  EXPECT_EQ(exercises[0].numerator, 0);
  EXPECT_EQ(exercises[0].denominator, 0);
}

// The lines of exercises 21 to 23 must be dropped along with their F lines. If they fell through
// to the last record kept, it would end with the numerator 23 and four questions. Too many
// exercises is no failure.
TEST_F(ExerciseFileTest, ExercisesBeyondTheTwentiethAreIgnored) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 23; ++i) {
    lines.push_back("F=p" + std::to_string(i) + ".pcx");
    lines.push_back("Q=question " + std::to_string(i));
    lines.push_back("N=" + std::to_string(i));
  }
  LoadResult r = Load(lines);
  EXPECT_EQ(r.failure, LoadResult::None);
  EXPECT_EQ(r.count, 20);
  EXPECT_EQ(exercises[19].picture, "p20.pcx");
  EXPECT_EQ(Questions(19), std::vector<std::string>{"question 20"});
  EXPECT_EQ(exercises[19].numerator, 20);
}

// The limit applies to the whole line, not to its text: of 255 characters "Q=" takes two, which
// leaves 253 of the 300.
TEST_F(ExerciseFileTest, LongLinesAreCutAndOldPcFilesRead) {
  std::string longText(300, 'x');
  // Code page 437 bytes (not UTF-8): taken as they are.
  const std::string oldPc("déjà"_cp);
  LoadResult r = Load({"F=a.pcx", "Q=" + longText, "Q=" + oldPc});
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(Questions(0), (std::vector<std::string>{std::string(253, 'x'), oldPc}));
}

TEST_F(ExerciseFileTest, AMissingFileOrAFileWithoutExerciseCannotBeUsed) {
  LoadResult missing = LoadExercises("nowhere.dat", exercises);
  EXPECT_EQ(missing.failure, LoadResult::CannotOpen);
  EXPECT_EQ(missing.dosError, 2);
  EXPECT_EQ(LoadFailureText(missing, "nowhere.dat"),
            "Impossible d'ouvrir le fichier d'exercices nowhere.dat : Fichier non trouvé."_cp);

  // Both files open and read without trouble; they fail only because no F line ever starts an
  // exercise.
  for (std::vector<std::string> lines : {std::vector<std::string>{}, {"Q=a", "N=1", "D=2"}}) {
    LoadResult r = Load(lines);
    EXPECT_EQ(r.failure, LoadResult::NoExercise) << lines.size();
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(LoadFailureText(r, "series.dat"),
              "Aucun exercice dans le fichier series.dat : il n'a pas de ligne F."_cp);
  }

  // The name exists but is no readable file. Which failure results is left open; it only has to be
  // one, with a text that names the folder.
  std::filesystem::create_directory("folder.dat");
  LoadResult folder = LoadExercises("folder.dat", exercises);
  EXPECT_NE(folder.failure, LoadResult::None);
  EXPECT_NE(LoadFailureText(folder, "folder.dat").view().find("folder.dat"), std::string_view::npos);
  EXPECT_TRUE(LoadFailureText(LoadResult(), "x").empty());
}

TEST_F(ExerciseFileTest, QuestionListsAreReleasedAndMemoryShortageIsReported) {
  size_t before = tk::BytesInUse();
  Load({"F=a.pcx", "Q=one", "Q=two", "F=b.pcx", "F=c.pcx", "Q=three"});
  EXPECT_GT(tk::BytesInUse(), before);
  exercises = ExerciseTable();  // the table frees its own lists
  EXPECT_EQ(tk::BytesInUse(), before);
  for (const ExerciseRecord& r : exercises) EXPECT_EQ(r.questions, nullptr);

  tk::SetMemoryBudget(tk::BytesInUse() + 40);
  LoadResult r = Load({"F=a.pcx", "Q=one", "Q=two", "Q=three", "Q=four", "F=b.pcx", "Q=five"});
  tk::SetMemoryBudget(std::nullopt);
  EXPECT_EQ(r.failure, LoadResult::OutOfMemory);
  exercises = ExerciseTable();
  EXPECT_EQ(tk::BytesInUse(), before);
}

TEST(ExerciseFileName, TheFirstOfAtLeastTwoParametersBesideTheScreenOptionsElseTheDefault) {
  tk::LocateProgram();
  std::string dir(tk::ProgramDir.view());
  struct Case {
    std::vector<std::string> params;
    std::string expected;
  } cases[] = {
      {{}, dir + "FRACTION.DAT"},
      {{"ANNE"}, dir + "FRACTION.DAT"},
      {{"FRACTCM2.DAT", "ANNE"}, dir + "FRACTCM2.DAT"},
      {{"../series/cm1.dat", "/VGA", "ANNE"}, "../series/cm1.dat"},  // a path: as it is
      // The screen's options never count, wherever they stand.
      {{"/EGA", "ANNE"}, dir + "FRACTION.DAT"},
      {{"ANNE", "/EGA"}, dir + "FRACTION.DAT"},
      {{"/VGA", "/EGA", "ANNE"}, dir + "FRACTION.DAT"},
      {{"/EGA", "SERIE.DAT", "ANNE"}, dir + "SERIE.DAT"},
      {{"SERIE.DAT", "ANNE", "/EGA"}, dir + "SERIE.DAT"},
      // Only those two, written exactly so.
      {{"/ega", "ANNE"}, "/ega"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> all{"fraction"};
    all.insert(all.end(), c.params.begin(), c.params.end());
    platform::SetParams(all);
    EXPECT_EQ(ExerciseFileName(), c.expected) << ::testing::PrintToString(c.params);
  }
  platform::SetParams({"fraction"});
}

}  // namespace
}  // namespace fraction
