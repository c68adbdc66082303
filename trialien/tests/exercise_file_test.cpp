// The exercise file: where it is found, what is read from it, and the draw of the pairs.
#include "trialien/exercise_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "tests/support/e2e.h"
#include "toolkit/system/files.h"
#include "toolkit/system/random.h"
#include "trialien/tests/board_fixture.h"

namespace trialien {
namespace {

using testing::Records;

std::vector<std::string> Lines(tk::StringList& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Count(); ++i) out.push_back(list.GetText(i).str());
  return out;
}

// A pool in memory, as ReadPool leaves it.
struct Pool : tk::StringList {
  explicit Pool(const std::vector<std::string>& lines) : StringList(5, 5) {
    for (const auto& l : lines) AddText(l);
  }
};

int Filled(const PairTable& pairs) {
  return int(std::count_if(pairs.begin(), pairs.end(), [](const ElementPair& p) {
    return !p.left.empty() || !p.right.empty();
  }));
}

TEST(ReadPoolTest, BlanksGoThenEmptyAndCommentLinesGo) {
  e2e::TempDir dir;
  dir.Write("t.fac",
            "{  tables de multiplication  }\n"
            "{#1\n3 x 4\n12\n"
            "{#2\n5 x 5\n\n   \n25\n"  // blank lines inside a record
            "{  ligne ignorée  }\n"
            "{ 1\n"         // brace, blank, digit: a comment once the blank is gone
            "{ #3\n"        // brace, blank, "#": a marker
            "1 / 2\n0,5\n"  // blanks around a slash are removed
            "{\n");         // a lone brace is a comment
  fac::Pool pool = fac::ReadPool((dir / "t.fac").string());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(Lines(*pool), (std::vector<std::string>{"{#1", "3x4", "12", "{#2", "5x5", "25",
                                                    "{#3", "1/2", "0,5"}));
}

TEST(ReadPoolTest, UnreadableFileGivesAnEmptyPool) {
  fac::Pool pool = fac::ReadPool("/nonexistent/dir/none.fac");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), 0);
  PairTable pairs;
  pairs[0].left = "old";
  DrawPairsFromFile("/nonexistent/dir/none.fac", pairs);
  EXPECT_EQ(Filled(pairs), 0);
}

TEST(ReadPoolTest, Utf8FileComesInCodePage437) {
  e2e::TempDir dir;
  dir.Write("u.fac", "{#1\nété\nhiver\n");
  fac::Pool pool = fac::ReadPool((dir / "u.fac").string());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetText(2).view(), "été"_cp);
}

TEST(DrawPairsTest, TenRecordsGiveEachRecordOnceInAnOrderOfTheGenerator) {
  e2e::TempDir dir;
  dir.Write("ten.fac", Records(10));
  std::set<std::vector<std::string>> orders;
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    tk::SetRandomSeed(seed);
    PairTable pairs;
    DrawPairsFromFile((dir / "ten.fac").string(), pairs);
    std::set<std::string> lefts;
    std::vector<std::string> order;
    for (const auto& p : pairs) {
      ASSERT_EQ(p.left.size(), p.right.size()) << seed;
      EXPECT_EQ(p.right.str().substr(1), p.left.str().substr(1)) << "a record stays whole";
      lefts.insert(p.left.str());
      order.push_back(p.left.str());
    }
    EXPECT_EQ(lefts.size(), 10u) << seed;
    orders.insert(order);
  }
  EXPECT_GT(orders.size(), 1u) << "the order comes from the generator";
}

TEST(DrawPairsTest, SameSeedSameDraw) {
  e2e::TempDir dir;
  dir.Write("big.fac", Records(30));
  PairTable first, second;
  tk::SetRandomSeed(1234);
  DrawPairsFromFile((dir / "big.fac").string(), first);
  tk::SetRandomSeed(1234);
  DrawPairsFromFile((dir / "big.fac").string(), second);
  for (int i = 0; i < kPairCount; ++i) EXPECT_EQ(first[i].left, second[i].left) << i;
  EXPECT_EQ(Filled(first), 10);
}

TEST(DrawPairsTest, ThreeRecordsFillThreePairs) {
  tk::SetRandomSeed(7);
  Pool pool({"{#1", "a", "b", "{#2", "c", "d", "{#3", "e", "f"});
  PairTable pairs;
  DrawPairs(pool, pairs);
  EXPECT_EQ(Filled(pairs), 3);
  EXPECT_EQ(pool.Count(), 0);
  for (int i = 3; i < kPairCount; ++i) EXPECT_TRUE(pairs[i].left.empty() && pairs[i].right.empty());
}

// The start is drawn among the first count - 3 entries and pushed forward to the next
// marker: with four records (12 entries) the starts 1..9 give record 1 from start 1 only,
// records 2 and 3 from three starts each and record 4 from two.
TEST(DrawPairsTest, StartIsPushedToTheNextMarker) {
  const int kExpected[9] = {1, 2, 2, 2, 3, 3, 3, 4, 4};
  std::set<uint32_t> seen;
  for (uint32_t seed = 0; seen.size() < 9 && seed < 10000; ++seed) {
    tk::SetRandomSeed(seed);
    uint32_t start = tk::Random(9);
    seen.insert(start);
    tk::SetRandomSeed(seed);
    Pool pool({"{#1", "L1", "R1", "{#2", "L2", "R2", "{#3", "L3", "R3",
                                  "{#4", "L4", "R4"});
    PairTable pairs;
    DrawPairs(pool, pairs);
    EXPECT_EQ(pairs[0].left.str(), "L" + std::to_string(kExpected[start])) << "start " << start + 1;
    EXPECT_EQ(Filled(pairs), 4);
  }
  EXPECT_EQ(seen.size(), 9u);
}

// Pools that do not follow the record shape are drawn without reading past the pool; a
// missing element line is an empty text.
TEST(DrawPairsTest, MalformedPoolsEndSafely) {
  using Pairs = std::multiset<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    std::vector<std::string> pool;
    Pairs filled;  // the pairs that got a text
  } cases[] = {
      {"a record cut short at the end", {"{#1", "a"}, {{"a", ""}}},
      {"a lone marker", {"{#1"}, {}},
      {"two markers", {"{#1", "{#2"}, {}},
      {"element lines without any marker", {"a", "b", "c", "d"}, {}},
      {"a marker followed by a marker", {"{#1", "{#2", "c", "d"}, {{"c", "d"}}},
  };
  for (const auto& c : cases) {
    for (uint32_t seed : {1u, 5u, 77u}) {
      tk::SetRandomSeed(seed);
      Pool pool(c.pool);
      PairTable pairs;
      DrawPairs(pool, pairs);
      Pairs got;
      for (const auto& p : pairs)
        if (!p.left.empty() || !p.right.empty()) got.insert({p.left.str(), p.right.str()});
      EXPECT_EQ(got, c.filled) << c.name << ", seed " << seed;
    }
  }
}

TEST(ExercisePathTest, CompletedFromTheProgramDirectoryAndTheExtension) {
  struct Case {
    std::string given, path, name;
  } cases[] = {
      {"ADD", "/prog/ADD.fac", "ADD"},
      {"tables.fac", "/prog/tables.fac", "tables"},
      {"sub/heures", "sub/heures.fac", "heures"},
      {"/home/x/lettres.txt", "/home/x/lettres.txt", "lettres"},
      {"multiplications", "/prog/multiplications.fac", "multipli"},
  };
  const tk::Text<255> savedDir = tk::ProgramDir;
  tk::ProgramDir = "/prog/";
  for (const auto& c : cases) {
    ExerciseLocation where = CompleteExercisePath(c.given);
    EXPECT_EQ(where.path.str(), c.path) << c.given;
    EXPECT_EQ(where.name.str(), c.name) << c.given;
  }
  tk::ProgramDir = savedDir;
}

TEST(ExercisePathTest, ANameAloneIsTheTeachersFileFirstAPathIsTakenAsItIs) {
  e2e::TempDir tmp;
  std::filesystem::create_directories(tmp / "classe/Exercices");
  tmp.Write("classe/Exercices/tables.fac", "");
  const tk::Text<255> savedDir = tk::ProgramDir;
  tk::ProgramDir = "/prog/";
  tk::TeacherDir = (tmp / "classe/Exercices/").string();
  struct Case {
    std::string given, path;
  } cases[] = {
      {"tables", tk::TeacherDir + "tables.fac"},
      {"TABLES.FAC", tk::TeacherDir + "TABLES.FAC"},  // found whatever the case
      {"heures", "/prog/heures.fac"},
      {"sub/tables", "sub/tables.fac"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteExercisePath(c.given).path.str(), c.path) << c.given;
  tk::TeacherDir.clear();
  tk::ProgramDir = savedDir;
}

TEST(ExercisePathTest, TakenFromParametersOneToNMinusOne) {
  struct Case {
    std::vector<std::string> params;
    std::string expected;
  } cases[] = {
      {{"trialien"}, ""},
      {{"trialien", "ADD"}, ""},  // alone it is the pupil code's place
      {{"trialien", "ADD", "PAUL"}, "ADD"},
      {{"trialien", "/EGA", "ADD", "PAUL"}, "ADD"},
      {{"trialien", "A", "B", "PAUL"}, "B"},
      {{"trialien", "ADD", "/VGA"}, "ADD"},
      {{"trialien", "/EGA", "/VGA"}, ""},
      {{"trialien", "/home/eleve/add.fac", "PAUL"}, "/home/eleve/add.fac"},
  };
  for (const auto& c : cases) {
    platform::SetParams(c.params);
    EXPECT_EQ(ExerciseFileFromParams().str(), c.expected) << c.params.size() << " parameters";
  }
  platform::SetParams({});
}

}  // namespace
}  // namespace trialien
