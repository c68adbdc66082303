// A series written from its exercises reads back as the same records; the line layout.
#include "formats/series/series_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "tests/support/temp_dir.h"

namespace series {
namespace {

std::string Cp(std::string_view text) { return std::string(text); }

std::vector<Exercise> ReadBack(const std::string& path, LoadResult& result) {
  ExerciseTable table;
  result = LoadExercises(path, table);
  std::vector<Exercise> out;
  for (int i = 0; i < result.count; ++i) out.push_back(FromRecord(table[size_t(i)]));
  return out;
}

std::vector<Exercise> Numbered(int count) {
  std::vector<Exercise> out;
  for (int i = 1; i <= count; ++i)
    out.push_back({"f" + std::to_string(i) + ".pcx", {"question " + std::to_string(i)}, int16_t(i),
                   int16_t(i + 1)});
  return out;
}

TEST(SeriesWriterTest, WrittenExercisesReadBackAsTheSameRecords) {
  struct Case {
    const char* name;
    std::vector<Exercise> exercises;
  } cases[] = {
      {"one exercise", {{"f01.pcx", {"Quelle fraction du disque", Cp("est coloriée ?"_cp)}, 1, 2}}},
      {"no question, numbers at their limits",
       {{"a.pcx", {}, -32768, 32767}, {"b.pcx", {}, 0, 0}, {"c.pcx", {}, -1, 4}}},
      {"blank, empty and long question lines",
       {{"a.pcx", {"", Cp("  indentée "_cp), std::string(kMaxValue, 'q'), "F=pas une image"}, 3, 4}}},
      {"accents and an empty picture name", {{"", {Cp("½ + ¼ ?"_cp)}, 3, 4}, {Cp("été.pcx"_cp), {}, 1, 1}}},
      {"the twenty exercises a series holds", Numbered(kMaxExercises)},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    ASSERT_EQ(Problem(c.exercises), std::nullopt) << c.name;
    ASSERT_TRUE(Write(dir / "serie.dat", c.exercises)) << c.name;
    LoadResult result;
    EXPECT_EQ(ReadBack(dir / "serie.dat", result), c.exercises) << c.name;
    EXPECT_EQ(result.failure, LoadResult::None) << c.name;
  }
}

TEST(SeriesWriterTest, TheBytesAreTheBundledSeriesOwn) {
  const std::vector<Exercise> exercises = {{"f01.pcx", {Cp("est coloriée ?"_cp)}, 1, 2},
                                           {"f02.pcx", {}, -3, 4}};
  EXPECT_EQ(Encode(exercises),
            "F=f01.pcx\r\nQ=est coloriée ?\r\nN=1\r\nD=2\r\nF=f02.pcx\r\nN=-3\r\nD=4\r\n");
}

TEST(SeriesWriterTest, ExercisesTheReaderCouldNotGiveBackAreRefused) {
  std::vector<Exercise> tooLong = {{"a.pcx", {"ok", std::string(kMaxValue + 1, 'q')}, 1, 2}};
  std::vector<Exercise> twoLines = {{"a.pcx", {}, 1, 2}, {"b\r\n.pcx", {}, 1, 2}};
  struct Case {
    std::vector<Exercise> exercises;
    std::string why;
  } cases[] = {
      {{}, "une série a au moins un exercice"},
      {Numbered(kMaxExercises + 1), "une série a au plus 20 exercices"},
      {tooLong, "exercice 1, question 2 : un texte de 254 caractères serait coupé à 253"},
      {twoLines, "exercice 2, image : un texte tient sur une seule ligne"},
      {{{"a.pcx", {"fin\x1a"}, 1, 2}}, "exercice 1, question 1 : un texte tient sur une seule ligne"},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(Problem(c.exercises), c.why) << c.why;
    EXPECT_FALSE(Write(dir / "refused.dat", c.exercises)) << c.why;
  }
  EXPECT_EQ(dir.Read("refused.dat"), "") << "nothing written";
  EXPECT_FALSE(Write(dir.MakeDir("folder.dat"), Numbered(1)));
}

TEST(SeriesLineTest, KindInUpperCaseAnySeparatorValueFromTheThirdCharacter) {
  struct Case {
    std::string line;
    char kind;
    std::string value;
  } cases[] = {
      {"F=fig1.pcx", 'F', "fig1.pcx"}, {"f:a.pcx", 'F', "a.pcx"}, {"q  deux", 'Q', " deux"},
      {"N12x", 'N', "2x"},             {"D=", 'D', ""},           {"D", 'D', ""},
      {Cp("é=1"_cp), char(0x82), "1"}, {"*=x", '*', "x"},
  };
  for (const Case& c : cases) {
    const LineParts parts = SplitLine(c.line);
    EXPECT_EQ(parts.kind, c.kind) << c.line;
    EXPECT_EQ(parts.value, c.value) << c.line;
    // An empty value still lies in its line (it is copied like any other).
    EXPECT_GE(parts.value.data(), c.line.data()) << c.line;
    EXPECT_LE(parts.value.data() + parts.value.size(), c.line.data() + c.line.size()) << c.line;
  }
  EXPECT_EQ(WithValue("f:old.pcx", "../images/new.pcx"), "f:../images/new.pcx");
  EXPECT_EQ(MakeLine(kQuestionKind, "texte"), "Q=texte");
}

}  // namespace
}  // namespace series
