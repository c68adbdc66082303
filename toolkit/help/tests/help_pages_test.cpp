#include "formats/help/help_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "toolkit/help/tests/scripted_test.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// Pages and their lines both count from 1, so the copies run to Count() inclusive.
Pages Read(const HelpPages& pages) {
  Pages out;
  for (int p = 1; p <= pages.Count(); ++p) {
    out.emplace_back();
    for (int i = 1; i <= pages.Page(p)->Count(); ++i)
      out.back().push_back(pages.Page(p)->GetText(i).str());
  }
  return out;
}

std::string Show(const Pages& pages) {
  std::string s;
  for (const auto& page : pages) {
    s += "[";
    for (const auto& line : page) s += "\"" + line + "\" ";
    s += "] ";
  }
  return s;
}

class HelpPagesTest : public testing::InTempDir {};

TEST_F(HelpPagesTest, CutsPagesAtHashLines) {
  struct Case {
    const char* what;
    std::string file;
    Pages pages;
  } cases[] = {
      {"a page closed, the text after the last # line dropped",
       "#\nfirst\n\nsecond\n#\nthird\n", {{"first", "", "second"}}},
      {"no # line at all", "one\ntwo\n", {}},
      {"empty lines before a page skipped, between lines kept",
       "\n\nA\n\nB\n#\n\n\nC\n#\n", {{"A", "", "B"}, {"C"}}},
      {"empty lines at the end of a page kept", "A\n\n\n#\n", {{"A", "", ""}}},
      {"# lines in a row make no empty page", "#\n#\nA\n#\n#\n#\nB\n#\n", {{"A"}, {"B"}}},
      {"the rest of a # line is ignored", "A\n# not shown\nB\n#x", {{"A"}, {"B"}}},
      {"a # later in the line is text", " #a\nb#\n#\n", {{" #a", "b#"}}},
      {"a closing line without line end", "A\r\nB\r\n#", {{"A", "B"}}},
      {"only empty lines between # lines", "#\n\n\n#\n\n", {}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    WriteFile("case.hlp", c.file);
    HelpPages pages("case.hlp");
    EXPECT_TRUE(pages.Ok()) << c.what;
    EXPECT_EQ(Read(pages), c.pages) << c.what << "\n got: " << Show(Read(pages));
  }
}

// A UTF-8 file and one already in code page 437 must give the same kind of text. The limit of 255
// counts characters after the line end is taken off: 300 x's come back as 255.
TEST_F(HelpPagesTest, LinesComeInCodePage437AndAreCutAt255) {
  WriteFile("utf8.hlp", "Relie chaque addition à sa somme\r\n" + std::string(300, 'x') + "\r\n#\r\n");
  HelpPages pages("utf8.hlp");
  ASSERT_EQ(pages.Count(), 1);
  EXPECT_EQ(pages.Page(1)->GetText(1), "Relie chaque addition à sa somme"_cp);
  EXPECT_EQ(pages.Page(1)->GetText(2), std::string(255, 'x'));

  WriteFile("pc.hlp", std::string("Déjà"_cp) + "\n#\n");  // as an old PC wrote it
  HelpPages old("pc.hlp");
  ASSERT_EQ(old.Count(), 1);
  EXPECT_EQ(old.Page(1)->GetText(1), "Déjà"_cp);
}

TEST_F(HelpPagesTest, AMissingOrEndlessFileGivesNoPageAndItsText) {
  // The text repeated is 19 bytes long, so the loop ends at 1048591 bytes, just past the limit of
  // 1048576.
  std::string huge;
  while (huge.size() <= (1u << 20)) huge += "une ligne d'aide\n#\n";
  WriteFile("huge.hlp", huge);
  struct Case {
    const char* file;
    uint16_t status;
    std::string_view text;
  } cases[] = {
      {"absent.hlp", HelpPages::kOpenFailed, "Ouverture du fichier impossible."},
      {"huge.hlp", HelpPages::kTooLarge, "Fichier trop grand (plus de 1 Mo)."},
      {"/dev/zero", HelpPages::kTooLarge, "Fichier trop grand (plus de 1 Mo)."},
  };
  // /dev/zero has no end, so reading must stop at the limit by itself. The pages of huge.hlp are
  // well formed, yet none may be kept once the file is too large.
  for (const Case& c : cases) {
    HelpPages pages(c.file);
    EXPECT_EQ(pages.status, c.status) << c.file;
    EXPECT_EQ(pages.Count(), 0) << c.file;
    EXPECT_EQ(pages.ErrorText().view(), c.text) << c.file;
  }
}

TEST_F(HelpPagesTest, EveryBlockGoesBackWhateverMemoryThereIs) {
  std::string file;
  for (int p = 0; p < 12; ++p) file += "title\n\nline one\nline two\n#\n";
  WriteFile("big.hlp", file);
  size_t before = BytesInUse();
  size_t full = 0;
  {
    HelpPages pages("big.hlp");
    ASSERT_EQ(pages.Count(), 12);
    // Measured while `pages` is alive, so this is what one loaded file holds.
    full = BytesInUse() - before;
  }
  EXPECT_EQ(BytesInUse(), before);
  // With less memory than the whole file needs, the pages read so far are sound and
  // released with the list.
  int failed = 0;
  // The budget is counted on top of what is already in use and grows by 7 bytes a turn, so that
  // memory runs out at many different points of the load.
  for (size_t budget = 0; budget < full; budget += 7) {
    SetMemoryBudget(before + budget);
    {
      HelpPages pages("big.hlp");
      for (int p = 1; p <= pages.Count(); ++p) EXPECT_NE(pages.Page(p), nullptr);
      if (!pages.Ok()) {
        ++failed;
        EXPECT_EQ(pages.ErrorText(), "Mémoire insuffisante pour cette opération."_cp)
            << budget;
      }
    }
    // `pages` is gone by now, and the budget is lifted before the count, so a difference means
    // blocks that were not released.
    SetMemoryBudget(std::nullopt);
    EXPECT_EQ(BytesInUse(), before) << "budget " << budget;
  }
  EXPECT_GT(failed, 0);  // the list itself ran out, not only its pages
}

}  // namespace
}  // namespace tk
