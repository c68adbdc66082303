/*
 * Checks a list of texts built on the collection, filled by hand or loaded from a text file. Each
 * text has its own memory block, so the tests compare BytesInUse() before and after a list's life
 * to prove that replacing, deleting and destroying give everything back. Loading splits the file
 * into lines, converts them to code page 437 and stops at the first failure. Read and memory
 * failures are told apart by status, and lines loaded before memory ran out stay readable.
 */
#include "toolkit/storage/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "platform/text/cp437.h"
#include "toolkit/storage/tests/budget.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

using test_support::TempDir;

// Positions run from 1 to Count(), and the copies stay valid after the list changes.
std::vector<std::string> LinesOf(const StringList& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Count(); ++i) out.push_back(list.GetText(i).str());
  return out;
}

TEST(StringListTest, TextsAndPositions) {
  size_t before = BytesInUse();
  {
    // Two places grow by two for the third text. The texts take 3 + 1 + 6 = 10 bytes on top of the
    // four pointers.
    StringList list(2, 2);
    list.AddText("un");
    list.AddText("");
    list.AddText("trois");
    // Four places after one growth, and each text in length + 1 bytes.
    EXPECT_EQ(BytesInUse() - before, 4 * sizeof(void*) + (2 + 1) + (0 + 1) + (5 + 1));
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"un", "", "trois"}));
    for (int i : {0, 4, -3}) EXPECT_EQ(list.GetText(i).view(), "") << i;
    // The new text is longer than the empty one it replaces, so it needs another block, and the
    // old one-byte block has to go back with its own size. The byte count at the end would reveal
    // a mistake.
    list.SetText(2, "deux");
    list.SetText(9, "nowhere");  // outside: not stored, and not kept either
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"un", "deux", "trois"}));
    list.AtDelete(1);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"deux", "trois"}));
  }
  EXPECT_EQ(BytesInUse(), before);  // every text went back with its size
}

TEST(StringListTest, SortInCodeOrder) {
  // Bytes compare as unsigned values. In code page 437 é is 0x82, above z at 0x7A; compared as
  // signed chars it would sort first.
  struct Case {
    std::vector<std::string> in;
    bool ascending;
    std::vector<std::string> out;
  } cases[] = {
      {{"b", "a", "c"}, false, {"c", "b", "a"}},
      {{"B", "a", "A"}, true, {"A", "B", "a"}},  // capitals first
      {{"ab", "a", "abc", ""}, true, {"", "a", "ab", "abc"}},  // a prefix is smaller
      {{std::string("é"_cp), "z", "e"}, true, {"e", "z", std::string("é"_cp)}},
  };
  for (const auto& c : cases) {
    StringList list(4, 4);
    for (const auto& t : c.in) list.AddText(t);
    list.Sort(c.ascending);
    EXPECT_EQ(LinesOf(list), c.out) << c.in[0] << "... " << c.ascending;
  }
}

TEST(StringListTest, FromFile) {
  std::string longLine(300, 'x');
  // A line end closes a line, so a final one adds no empty line, and text after the last one still
  // counts. Ctrl-Z ends the file even with more text behind it. A line of 300 characters is cut to
  // 255 and the other 45 are dropped, not carried to the next line. Bytes already in code page 437
  // pass unchanged, while UTF-8 is converted.
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF", "un\r\ndeux\r\n", {"un", "deux"}},
      {"LF, no last line end", "un\ndeux", {"un", "deux"}},
      {"empty file", "", {}},
      {"empty lines", "\r\n\r\nfin", {"", "", "fin"}},
      {"Ctrl-Z", "un\r\n\x1a\r\nignored\r\n", {"un"}},
      {"300 characters", longLine + "\r\nsuite", {std::string(255, 'x'), "suite"}},
      {"UTF-8", "Vérifier\n", {std::string("Vérifier"_cp)}},
      {"code page 437", std::string("Vérifier"_cp) + "\n", {std::string("Vérifier"_cp)}},
  };
  TempDir tmp;
  for (const auto& c : cases) {
    // Write replaces the same file on each turn and returns its path.
    StringList list(tmp.Write("lines.txt", c.bytes));
    EXPECT_TRUE(list.Ok()) << c.label;
    EXPECT_EQ(LinesOf(list), c.lines) << c.label;
    // The file constructor reserves 100 places whatever the content, even for an empty file.
    EXPECT_EQ(list.Limit(), 100) << c.label;
  }
  tmp.Write("Upper.TXT", "found\n");
  StringList anyCase(tmp / "upper.txt");
  EXPECT_EQ(LinesOf(anyCase), std::vector<std::string>{"found"});
}

TEST(StringListTest, FileFailures) {
  TempDir tmp;
  StringList missing(tmp / "missing.txt");
  EXPECT_EQ(missing.status, StringList::kOpenFailed);
  EXPECT_EQ(missing.Count(), 0);
  EXPECT_EQ(missing.ErrorText().view(), "Ouverture du fichier impossible."_cp);

  // On Linux this file can be opened, but reading from its start fails because address 0 is not
  // mapped. That separates a read failure from an open failure.
  StringList unreadable("/proc/self/mem");
  EXPECT_EQ(unreadable.status, StringList::kReadFailed);
  EXPECT_EQ(unreadable.Count(), 0);
  EXPECT_EQ(unreadable.ErrorText().view(), "Erreur en lecture du fichier."_cp);

  // This device supplies zeros without end, so the size limit has to be applied while reading.
  // Waiting for the end of the file would hang the test.
  StringList endless("/dev/zero");
  EXPECT_EQ(endless.status, StringList::kTooLarge);
  EXPECT_EQ(endless.Count(), 0);

  // Codes 1 and 2 are the collection's own, and a code past the last one gives an empty text.
  struct Case {
    uint16_t status;
    std::string_view text;
  } texts[] = {{0, ""},
               {1, "Mémoire insuffisante pour cette opération."_cp},
               {2, "Trop d'éléments dans le tableau."_cp},
               {5, "Erreur en écriture du fichier."_cp},
               {6, "Erreur à la fermeture du fichier."_cp},
               {7, "Fichier trop grand (plus de 1 Mo)."},
               {8, ""}};
  for (const auto& t : texts) EXPECT_EQ(StringListErrorText(t.status).view(), t.text) << t.status;
}

TEST(StringListTest, OutOfMemoryWhileLoading) {
  TempDir tmp;
  std::string bytes;
  for (int i = 0; i < 50; ++i) bytes += "line " + std::to_string(i) + "\n";
  std::string path = tmp.Write("many.txt", bytes);
  size_t before = BytesInUse();
  {
    // The array of 100 references and room for about ten texts.
    MemoryBudget budget(100 * sizeof(void*) + 75);
    StringList list(path);
    EXPECT_EQ(list.status, Collection::kOutOfMemory);
    ASSERT_GT(list.Count(), 0);
    EXPECT_LT(list.Count(), 50);
    // Positions start at 1 and the numbers in the lines at 0, hence i - 1. The loaded part must
    // have no gaps.
    for (int i = 1; i <= list.Count(); ++i)
      EXPECT_EQ(list.GetText(i).str(), "line " + std::to_string(i - 1));
    list.AddText("more");  // nothing once failed
    // Comparing the last text with the present Count() would expose "more" if it had been stored.
    EXPECT_EQ(list.GetText(list.Count()).str(), "line " + std::to_string(list.Count() - 1));
  }
  EXPECT_EQ(BytesInUse(), before);  // a failed list releases its texts too
  {
    MemoryBudget none(0);
    StringList list(path);
    EXPECT_EQ(list.status, Collection::kOutOfMemory);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(new StringList(1, 1), nullptr);
  }
}

}  // namespace
}  // namespace tk
