/*
 * Checks searching by pattern and attribute: first the matcher alone, then FindFirst and FindNext
 * on a small directory of known files, and last the root. Names collects a whole search into a
 * list, so the tests compare content and order together. Expected names are written in UTF-8 and
 * converted, because the search answers in code page 437.
 */
#include "platform/dos/find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/errors.h"
#include "platform/dos/file_time.h"
#include "tests/support/temp_dir.h"
#include "platform/text/cp437.h"

namespace dos {
namespace {

using test_support::InDirectory;
using test_support::TempDir;

// Runs a search to its end. `first` receives the code of FindFirst alone, which tells an empty
// search from one that ended after some matches.
std::vector<std::string> Names(const std::string& pattern, uint8_t attr, int* first = nullptr) {
  std::vector<std::string> names;
  SearchRec rec;
  int code = FindFirst(pattern, attr, rec);
  if (first) *first = code;
  for (; code == 0; code = FindNext(rec)) names.push_back(rec.name);
  // A search has to end with this code; a path error would end the loop too, but fails here.
  EXPECT_EQ(code, kNoMoreFiles) << pattern;
  return names;
}

using Names_ = std::vector<std::string>;

TEST(MatchTest, Patterns) {
  // "*.*" also takes names without a dot, as DOS does, and "x.*" takes a bare "x" but not "xy".
  // "*.sco" needs the dot, so "score" is refused.
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"tables.fac", "*.fac", true},   {"TABLES.FAC", "*.fac", true},
      {"tables.fac", "*.FAC", true},   {"tables.facx", "*.fac", false},
      {"a.fac", "?.fac", true},        {"ab.fac", "?.fac", false},
      {"README", "*.*", true},         {"README", "*", true},
      {"a.b.c", "*.c", true},          {"x", "x.*", true},
      {"x.y", "x.*", true},            {"xy", "x.*", false},
      {".", "*.*", true},              {"..", "*.*", true},
      {"anne.sco", "*.SCO", true},     {"score", "*.sco", false},
      {"long name with blanks.fac", "*name*.fac", true},
      {"ÉLèVE.SCO", "élève.sco", true},
  };
  for (const auto& c : cases) {
    std::string name = cp437::FromUtf8(c.name), pattern = cp437::FromUtf8(c.pattern);
    EXPECT_EQ(MatchesPattern(name, pattern), c.match) << c.name << " ~ " << c.pattern;
  }
}

// The test framework builds a new fixture for each test, so changes to the directory do not carry
// over.
class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The five bytes are the size that TheRecord expects. B.FAC in capitals shows the order: by
    // byte value it comes before a.fac.
    tmp.Write("a.fac", "12345");
    tmp.Write("B.FAC", "");
    tmp.Write("c.txt", "");
    tmp.Write(".hidden", "");
    tmp.Write(cp437::ToUtf8("élève.sco"_cp), "");
    tmp.Write("locked", "");
    tmp.ReadOnly("locked");
    tmp.MakeDir("sub");
    tmp.MakeDir(".git");
  }
  TempDir tmp;
};

TEST_F(FindTest, AttributesChooseWhatIsFound) {
  // Attributes add to the plain files instead of filtering them: 0 still lists the read-only
  // "locked". kDirectory brings in "sub" and the dot entries, but ".git" is hidden as well and
  // appears only with kAnyFile.
  struct Case {
    std::string pattern;
    uint8_t attr;
    Names_ names;
  } cases[] = {
      {"*.fac", 0, {"B.FAC", "a.fac"}},
      {"*.FAC", kAnyFile, {"B.FAC", "a.fac"}},
      {"*.*", 0, {"B.FAC", "a.fac", "c.txt", "locked", "élève.sco"}},
      {"*.*", kDirectory, {".", "..", "B.FAC", "a.fac", "c.txt", "locked", "sub", "élève.sco"}},
      {"*",
       kAnyFile,
       {".", "..", ".git", ".hidden", "B.FAC", "a.fac", "c.txt", "locked", "sub", "élève.sco"}},
      {"?.*", 0, {"B.FAC", "a.fac", "c.txt"}},
      {"ÉLèVE.SCO", 0, {"élève.sco"}},
  };
  for (auto& c : cases) {
    for (auto& n : c.names) n = cp437::FromUtf8(n);
    EXPECT_EQ(Names(tmp / cp437::FromUtf8(c.pattern), c.attr), c.names) << c.pattern;
  }
}

TEST_F(FindTest, TheRecord) {
  SearchRec rec;
  // Asked for in capitals, the record must carry the name as it is on disk.
  ASSERT_EQ(FindFirst(tmp / "A.FAC", 0, rec), 0);
  EXPECT_EQ(rec.name, "a.fac");
  EXPECT_EQ(rec.size, 5);
  EXPECT_EQ(rec.attr, 0);
  DateTime t = UnpackTime(rec.time);
  // The file was just written, so an old year would mean that the time was not filled in.
  EXPECT_GE(t.year, 2020);
  // ".git" needs both bits at once, while "." and ".." count as directories but not as hidden,
  // despite their leading dot.
  struct Case {
    std::string name;
    uint8_t attr;
  } cases[] = {{"sub", kDirectory}, {".hidden", kHidden}, {".git", kDirectory | kHidden},
               {"locked", kReadOnly}, {".", kDirectory}, {"..", kDirectory}};
  for (const auto& c : cases) {
    ASSERT_EQ(FindFirst(tmp / c.name, kAnyFile, rec), 0) << c.name;
    EXPECT_EQ(rec.name, c.name);
    EXPECT_EQ(rec.attr, c.attr) << c.name;
    // Starts with a value that none of the cases expects, so a call that stores nothing is
    // noticed.
    uint8_t attr = 0xFF;
    ASSERT_EQ(GetAttributes(tmp / c.name, attr), 0) << c.name;
    // For the dot entries only the success of GetAttributes is required.
    if (c.name != "." && c.name != "..") {
      EXPECT_EQ(attr, c.attr) << c.name;
    }
  }
  uint8_t attr = 0;
  EXPECT_EQ(GetAttributes(tmp / "SUB", attr), 0);
  EXPECT_EQ(attr, kDirectory);
  // The directory exists here and only the name is missing; in the next line the directory itself
  // is missing, which has its own code.
  EXPECT_EQ(GetAttributes(tmp / "none", attr), kFileNotFound);
  EXPECT_EQ(GetAttributes(tmp / "none/x", attr), kPathNotFound);
}

TEST_F(FindTest, EndsAndFailures) {
  // FindFirst must overwrite the -1, which proves that the code came from the call.
  int first = -1;
  EXPECT_TRUE(Names(tmp / "*.pcx", kAnyFile, &first).empty());
  EXPECT_EQ(first, kNoMoreFiles);
  SearchRec rec;
  EXPECT_EQ(FindFirst(tmp / "absent/*.*", kAnyFile, rec), kPathNotFound);
  // A file in the place of a directory counts as a missing path.
  EXPECT_EQ(FindFirst(tmp / "a.fac/*.*", kAnyFile, rec), kPathNotFound);
  // Going on after a failed start must end the search quietly.
  EXPECT_EQ(FindNext(rec), kNoMoreFiles);
  // Without a directory part: the current directory, found whatever the case.
  InDirectory here(tmp.path());
  EXPECT_EQ(Names("*.fac", 0), (Names_{"B.FAC", "a.fac"}));
  // "sub" is empty, so only its dot entries are left.
  EXPECT_EQ(Names("SUB/*.*", kDirectory), (Names_{".", ".."}));
}

TEST(FindRootTest, TheRootHasNoParentEntries) {
  std::vector<std::string> names = Names("/*", kDirectory);
  // Stops the test before names[0] is read from an empty list.
  ASSERT_FALSE(names.empty());
  EXPECT_NE(names[0], ".");
  for (const auto& n : names) EXPECT_NE(n, "..");
}

}  // namespace
}  // namespace dos
