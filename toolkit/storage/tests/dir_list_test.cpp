#include "toolkit/storage/dir_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/find.h"
#include "tests/support/temp_dir.h"
#include "platform/text/cp437.h"
#include "toolkit/storage/tests/budget.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

using test_support::InDirectory;
using test_support::TempDir;
using Names = std::vector<std::string>;

// Entry positions start at 1. The names come back in the code page of the list, not in the UTF-8
// used to create the files.
Names NamesOf(const DirList& list) {
  Names out;
  for (int i = 1; i <= list.Count(); ++i) out.push_back(list.Entry(i)->name.str());
  return out;
}

class DirListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.MakeDir("zeta");
    tmp.MakeDir("Alpha");
    tmp.MakeDir(".cache");
    tmp.Write("b.fac", "");
    tmp.Write("A.fac", "1234567");
    tmp.Write("c.txt", "");
    tmp.Write(".cachée.fac", "");
    tmp.Write("Alpha/inner.fac", "");
    tmp.Write("a long name.fac", "");
    dir = tmp.path().string() + "/";
  }
  TempDir tmp;
  std::string dir;
};

TEST_F(DirListTest, DirectoriesFirstThenFilesThatFit) {
  DirList list(dir + "*.fac");
  ASSERT_TRUE(list.Ok());
  EXPECT_EQ(list.DirName().view(), dir);
  EXPECT_EQ(list.Pattern().view(), "*.fac");
  // The parent entry and sub-directories by name (hidden ones are not asked for), then the
  // files in code order, hidden ones included; long names are whole.
  EXPECT_EQ(NamesOf(list), (Names{"..", "Alpha", "zeta", std::string(".cach") + "\x82" + "e.fac",
                                  "A.fac", "a long name.fac", "b.fac"}));
  // Three directory entries and the hidden file come first, which puts A.fac at position 5. Its
  // content "1234567" gives the size 7.
  const DirEntry* a = list.Entry(5);
  EXPECT_EQ(a->size, 7);
  EXPECT_EQ(a->attr, 0);
  // The directory bit is masked out because the parent entry may carry other attributes, while the
  // hidden file must have exactly the one.
  EXPECT_EQ(list.Entry(1)->attr & dos::kDirectory, dos::kDirectory);
  EXPECT_EQ(list.Entry(4)->attr, dos::kHidden);
  // The list has seven entries, so 0 and 8 are the nearest positions outside it.
  EXPECT_EQ(list.Entry(0), nullptr);
  EXPECT_EQ(list.Entry(8), nullptr);
}

TEST_F(DirListTest, WhatThePathNames) {
  // The directory text keeps the caller's spelling, as with "alpha/", though the lookup ignores
  // case. The "zeta/../" part is resolved away. The count of 5 covers the files directly under
  // dir, without Alpha/inner.fac.
  struct Case {
    std::string path, directory, pattern;
    size_t files;  // entries that are not directories
  } cases[] = {
      {tmp.path(), dir, "*.*", 5},               // a directory lists all its files
      {dir, dir, "*.*", 5},
      {dir + "c.txt", dir, "c.txt", 1},          // one name
      {dir + "C.TXT", dir, "C.TXT", 1},          // whatever its case
      {dir + "*", dir, "*.*", 5},                // an empty extension becomes ".*"
      {dir + "alpha", dir + "alpha/", "*.*", 1}, // an existing directory, any case
      {dir + "zeta/../Alpha/*.fac", dir + "Alpha/", "*.fac", 1},
  };
  for (const auto& c : cases) {
    DirList list(c.path);
    EXPECT_TRUE(list.Ok()) << c.path;
    EXPECT_EQ(list.DirName().view(), c.directory) << c.path;
    EXPECT_EQ(list.Pattern().view(), c.pattern) << c.path;
    size_t files = 0;
    // Directories are left out of the count because they are listed whatever the pattern says.
    for (int i = 1; i <= list.Count(); ++i)
      if (!(list.Entry(i)->attr & dos::kDirectory)) ++files;
    EXPECT_EQ(files, c.files) << c.path;
  }
  // The empty path stands for the current directory, so here must stay alive while current reads
  // it. The expected text comes from current_path(), which may spell the temporary directory
  // differently from tmp.path().
  InDirectory here(tmp.path());
  DirList current("");
  EXPECT_EQ(current.DirName().view(), std::filesystem::current_path().string() + "/");
  EXPECT_EQ(current.Pattern().view(), "*.*");
  DirList root("/");
  // An assertion, not an expectation, because Entry(1) is dereferenced next and would be null for
  // an empty list. The root has no parent, so its first entry must not be "..".
  ASSERT_GT(root.Count(), 0);
  EXPECT_NE(root.Entry(1)->name.view(), "..");
}

TEST_F(DirListTest, ChangeDir) {
  DirList list(dir + "*.fac");
  // The pattern survives the change: Alpha is listed with "*.fac", which leaves the parent entry
  // and inner.fac.
  list.ChangeDir(list.DirName().str() + "Alpha");
  ASSERT_TRUE(list.Ok());
  EXPECT_EQ(list.DirName().view(), dir + "Alpha/");
  EXPECT_EQ(NamesOf(list), (Names{"..", "inner.fac"}));
  // The ".." is resolved at once, so DirName() returns to dir and not to "Alpha/../", and the
  // seven entries are back.
  list.ChangeDir(list.DirName().str() + "..");
  EXPECT_EQ(list.DirName().view(), dir);
  EXPECT_EQ(list.Count(), 7);
  list.ChangeDir("/");
  EXPECT_EQ(list.DirName().view(), "/");

  DirList failing(dir + "*.fac");
  failing.ChangeDir(dir + "absent");
  EXPECT_EQ(failing.status, DirList::kInvalidDirectory);
  EXPECT_EQ(failing.ErrorText().view(), "Répertoire non valide."_cp);
  EXPECT_EQ(failing.DirName().view(), dir);
  EXPECT_EQ(failing.Count(), 7);  // the previous entries stay
  // c.txt exists, but it is a file, and ChangeDir accepts directories alone.
  DirList file(dir);
  file.ChangeDir(dir + "c.txt");
  EXPECT_EQ(file.status, DirList::kInvalidDirectory);
}

TEST_F(DirListTest, ALongPathIsTakenWholeOrRefused) {
  // Long as written, short once expanded: the pattern at its end still counts.
  std::string detour;
  while (detour.size() <= CountedString::kMaxCapacity) detour += "zeta/../";
  // The loop adds eight characters at a time until the detour alone exceeds what a counted string
  // can hold. Resolving the path has to come before the length check, or this valid path would be
  // refused or lose its pattern.
  DirList winding(dir + detour + "*.fac");
  ASSERT_TRUE(winding.Ok());
  EXPECT_EQ(winding.DirName().view(), dir);
  EXPECT_EQ(winding.Pattern().view(), "*.fac");
  DirList changed(dir + "*.fac");
  changed.ChangeDir(dir + detour + "Alpha");
  ASSERT_TRUE(changed.Ok());
  EXPECT_EQ(changed.DirName().view(), dir + "Alpha/");

  // Too long once expanded: refused, never cut into the name of another directory.
  std::string deep = dir + std::string(200, 'd') + "/" + std::string(100, 'e');
  // The two names and the slash between them add 200 + 1 + 100 = 301 characters to dir, and
  // nothing in them can be resolved away.
  DirList refused(deep + "/*.fac");
  EXPECT_EQ(refused.status, DirList::kInvalidDirectory);
  EXPECT_EQ(refused.Count(), 0);
  DirList kept(dir + "*.fac");
  kept.ChangeDir(deep);
  EXPECT_EQ(kept.status, DirList::kInvalidDirectory);
  EXPECT_EQ(kept.DirName().view(), dir);
}

TEST_F(DirListTest, ReadDirAgainAndMemory) {
  size_t before = BytesInUse();
  {
    DirList list(dir + "*.txt");
    EXPECT_EQ(NamesOf(list), (Names{"..", "Alpha", "zeta", "c.txt"}));
    tmp.Write("d.txt", "");
    // Reading again replaces the entries. If it appended, the directories and c.txt would appear
    // twice.
    list.ReadDir();
    EXPECT_EQ(NamesOf(list), (Names{"..", "Alpha", "zeta", "c.txt", "d.txt"}));
  }
  EXPECT_EQ(BytesInUse(), before);
  {
    // The array and two entries.
    MemoryBudget budget(50 * sizeof(void*) + 2 * sizeof(DirEntry));
    // The budget covers an array of 50 pointers and two entries, so "..", and one directory fit
    // and the third entry fails. What was read before the failure stays in the list.
    DirList list(dir);
    EXPECT_EQ(list.status, Collection::kOutOfMemory);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ErrorText().view(), "Mémoire insuffisante pour cette opération."_cp);
  }
  EXPECT_EQ(BytesInUse(), before);  // a failed list releases its entries too
}

TEST(DirListTextTest, Texts) {
  struct Case {
    uint16_t status;
    std::string_view text;
  } cases[] = {{0, ""},
               {1, "Mémoire insuffisante pour cette opération."_cp},
               {2, "Trop d'éléments dans le tableau."_cp},
               {3, ""},
               {7, "Répertoire non valide."_cp}};
  // Codes 1 and 2 share their texts with the plain collection and 7 belongs to directories. A code
  // without a text, such as 3, gives an empty string.
  for (const auto& c : cases) EXPECT_EQ(DirListErrorText(c.status).view(), c.text) << c.status;
}

}  // namespace
}  // namespace tk
