#include "toolkit/shell/score_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "toolkit/help/tests/scripted_test.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

using input::KeyCode;
using testing::ViewsOf;

// Rows are written in braces, so the field order counts: exercise first, then program, while the
// page prints the program before the exercise.
struct Row {
  std::string exercise, program;
  int16_t attempts, best;
};

// Records are saved in the order of `rows`, and the tests rely on that order being the page's
// order. A failed ASSERT leaves only this helper, so the calling test still goes on to its own
// checks.
void MakeScoreFile(std::string_view code, const std::vector<Row>& rows) {
  PupilHeader pupil;
  pupil.surname = "Dupont";
  pupil.firstName = "Léa"_cp;
  pupil.className = "CM2";
  ASSERT_TRUE(CreateScoreFile(code, pupil));
  for (const Row& r : rows) {
    ScoreRecord rec;
    rec.exercise = r.exercise;
    rec.program = r.program;
    rec.attempts = r.attempts;
    rec.best = r.best;
    ASSERT_EQ(SaveScoreRecord(code, rec), ScoreFileResult::Ok);
  }
}

// n records of the matching program for exercises e1, e2, ..., record k with best k.
std::vector<Row> Records(int n) {
  std::vector<Row> rows;
  // Giving record k the best score k lets a test recognise a record's place in the file from its
  // score alone: k = 3 gives e3 with 1 attempt and 3%.
  for (int k = 1; k <= n; ++k) rows.push_back({"e" + std::to_string(k), "TRIALIEN", 1, int16_t(k)});
  return rows;
}

std::vector<std::string> Lines(const ScorePage& page) {
  std::vector<std::string> lines;
  for (int l = 1; l <= 10; ++l) lines.push_back(page.LineText(l).str());
  return lines;
}

// Record rows fill 40 columns with trailing spaces, which an exact comparison must include: " 5"
// becomes those two characters and 38 spaces. The name and class lines are compared unpadded.
std::string Padded(std::string s) {
  s.resize(40, ' ');
  return s;
}

class ScorePageTest : public testing::ScriptedTest {};

TEST_F(ScorePageTest, RowsKeepTheirColumns) {
  MakeScoreFile("ANNE", {{"addition", "TRIALIEN", 12, 100},
                         {"", "FRACTION", 3, 80},
                         {"abc", "P", 1, 5},
                         {"x", "PROG", -1, -5}});
  ScorePage page("ANNE", "");
  ASSERT_TRUE(page.StatusOk());
  struct Case {
    int line;
    std::string text;
  } cases[] = {
      //         1234567890123456789012345678901234567890
      {1, std::string("Dupont Léa"_cp)},
      {2, "CM2"},
      {3, Padded(" 1 TRIALIEN addition  12   100%")},
      {4, Padded(" 2 FRACTION            3    80%")},
      {5, Padded(" 3 P        abc        1     5%")},
      {6, Padded(" 4 PROG     x         -1    -5%")},
      {7, Padded(" 5")},
      {10, Padded(" 8")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(page.LineText(c.line).str(), c.text) << "line " << c.line;
}

TEST_F(ScorePageTest, AFilterKeepsOneProgramsRecordsInFileOrder) {
  MakeScoreFile("BOB", {{"a", "TRIALIEN", 1, 10},
                        {"", "FRACTION", 2, 20},
                        {"b", "TRIALIEN", 3, 30},
                        {"c", "AUTRE", 4, 40}});
  struct Case {
    const char* filter;
    std::vector<int16_t> bests;
  } cases[] = {{"", {10, 20, 30, 40}},
               {"TRIALIEN", {10, 30}},
               {"FRACTION", {20}},
               {"FRACTIONNAIRE", {20}},  // a filter is cut to 8 characters
               {"trialien", {}},         // compared exactly
               {"INCONNU", {}}};
  for (const Case& c : cases) {
    ScorePage page("BOB", c.filter);
    EXPECT_TRUE(page.StatusOk()) << c.filter;
    std::vector<int16_t> bests;
    for (int k = 1; k <= page.RecordCount(); ++k) bests.push_back(page.Record(k).best);
    EXPECT_EQ(bests, c.bests) << "filter " << c.filter;
    if (!c.bests.empty()) {
      EXPECT_EQ(page.LineText(3).view().substr(0, 2), " 1") << c.filter;  // numbered from 1
    }
  }
}

TEST_F(ScorePageTest, ShortOfMemoryThePageKeepsTheRecordsItCouldHold) {
  MakeScoreFile("MEM", Records(30));  // more than the list's first 20 places
  size_t before = BytesInUse();
  size_t full = 0;
  {
    // This first page, built with no budget set, measures what 30 loaded records occupy. The inner
    // scope destroys it, so the check after it proves that a page gives back all it took.
    ScorePage page("MEM", "");
    ASSERT_EQ(page.RecordCount(), 30);
    full = BytesInUse() - before;
  }
  EXPECT_EQ(BytesInUse(), before);
  bool partial = false;
  // Reading needs the whole file in memory as well as the list: up to about twice as much.
  for (size_t budget = 0; budget <= 3 * full; budget += 11) {
    // The budget is a total that includes the bytes already in use, hence the addition of
    // `before`.
    SetMemoryBudget(before + budget);
    {
      ScorePage page("MEM", "");
      // The records it holds are the file's first ones, in file order.
      for (int k = 1; k <= page.RecordCount(); ++k) EXPECT_EQ(page.Record(k).best, k) << budget;
      // Remembers that at least one budget gave the middle case, a sound page with fewer than 30
      // records. Without it the loop could pass on outright failures and full pages alone.
      if (page.StatusOk() && page.RecordCount() < 30) partial = true;
    }
    // The limit is lifted before the next check, and after the page is gone, so that it cannot
    // disturb anything outside the measured block.
    SetMemoryBudget(std::nullopt);
    EXPECT_EQ(BytesInUse(), before) << "budget " << budget;
  }
  EXPECT_TRUE(partial);  // a list that could not grow, shown with what it holds
}

// The browser as the pupil sees it: checks of the dump and of the screen at each step.
class ScoreBrowserTest : public testing::ScriptedTest {
 protected:
  // The page's ten lines, as its dump and its pixels show them, are those of its record
  // numbers `first` ..: checked when the script comes to it.
  void ExpectPageFrom(int first) {
    // `first` is captured by value because the step runs after this function has returned. A
    // failed ASSERT inside it ends this step only.
    script.Then([first] {
      auto pages = ViewsOf("ScorePage");
      ASSERT_EQ(pages.size(), 1u);
      auto* page = static_cast<const ScorePage*>(pages[0].view);
      EXPECT_EQ(page->top, first);
      std::vector<std::string> lines = Lines(*page);
      EXPECT_EQ(pages[0].what.lines, lines);
      // The number is set in two columns, so 9 must read " 9" and 17 must read "17".
      EXPECT_EQ(lines[2].substr(0, 2), IntToText(first, 2).str());
      testing::ExpectRowsShown(pages[0].at, lines, 40);
    });
  }
};

TEST_F(ScoreBrowserTest, TheScoresWindowPagesByEightAndPutsTheScreenBack) {
  Start();
  MakeScoreFile("ANNE", Records(9));
  // The stripes give the screen a known pattern to compare with, so that a part left unrestored by
  // the window shows up as a difference.
  testing::PaintStripes();
  std::vector<uint8_t> before = testing::Frame();
  size_t memory = BytesInUse();

  // The positions are absolute: the page lies 8 pixels right of and 24 below the window's corner
  // (159 - 151, 171 - 147), and its 320 pixels leave 8 on either side of the 336. The buttons
  // stand 103 pixels apart.
  script.Then([] {
    auto windows = ViewsOf("ScoreBrowser");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].what.title, "SCORES");
    EXPECT_EQ(windows[0].at.x, 151);
    EXPECT_EQ(windows[0].at.y, 147);
    EXPECT_EQ(windows[0].view->width, 336);
    EXPECT_EQ(windows[0].view->height, 176);
    auto pages = ViewsOf("ScorePage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at.x, 159);
    EXPECT_EQ(pages[0].at.y, 171);
    EXPECT_EQ(pages[0].view->width, 320);
    EXPECT_EQ(pages[0].view->height, 120);
    EXPECT_TRUE(pages[0].view->Has(Active));
    struct {
      const char* caption;
      int x;
    } buttons[] = {{" SUIV ", 196}, {"  OK  ", 299}, {" PREC ", 402}};
    for (const auto& b : buttons) {
      auto shown = testing::ButtonShowing(b.caption);
      ASSERT_TRUE(shown) << b.caption;
      EXPECT_EQ(shown->at.x, b.x) << b.caption;
      EXPECT_EQ(shown->at.y, 294) << b.caption;
      EXPECT_EQ(shown->view->width, 58) << b.caption;
    }
    // The dump carries the texts in UTF-8.
    EXPECT_NE(DumpViews().find("\"Dupont Léa\""), std::string::npos);
  });
  ExpectPageFrom(1);
  script.Key(KeyCode::kPgDn);
  ExpectPageFrom(9);  // record 9, then the numbers 10 to 16 alone
  script.Then([] {
    auto* page = static_cast<const ScorePage*>(ViewsOf("ScorePage")[0].view);
    EXPECT_EQ(page->LineText(3).str(), Padded(" 9 TRIALIEN e9         1     9%"));
    EXPECT_EQ(page->LineText(4).str(), Padded("10"));
    EXPECT_EQ(page->LineText(10).str(), Padded("16"));
  });
  testing::ClickButton(script, " SUIV ");  // no further page
  ExpectPageFrom(9);
  testing::ClickButton(script, " PREC ");
  ExpectPageFrom(1);
  script.Key(KeyCode::kPgUp);  // no page before the first
  ExpectPageFrom(1);
  testing::ClickButton(script, "  OK  ");

  // The queued steps play inside this call, and the click on OK ends it with 1. The window is gone
  // by the time it returns, so the screen and memory can then be compared with their earlier
  // state.
  EXPECT_EQ(ExecView(new ScoreBrowser("ANNE", "")), 1);
  EXPECT_TRUE(ViewsOf("ScoreBrowser").empty());
  EXPECT_TRUE(testing::Frame() == before) << "the screen under the window was not put back";
  EXPECT_EQ(BytesInUse(), memory);
}

// Eight is the largest count that fits one page: a second one would start at record 1 + 8 = 9,
// which does not exist, so PgDn leaves the page where it is. Escape ends the window with 2, not
// the 1 of OK.
TEST_F(ScoreBrowserTest, EightRecordsMakeOnePage) {
  Start();
  MakeScoreFile("BOB", Records(8));
  ExpectPageFrom(1);
  script.Key(KeyCode::kPgDn);
  ExpectPageFrom(1);
  script.Key(KeyCode::kEscape);
  EXPECT_EQ(ExecView(new ScoreBrowser("BOB", "")), 2);
}

TEST_F(ScoreBrowserTest, SeventeenRecordsMakeThreePages) {
  Start();
  MakeScoreFile("ZOE", Records(17));
  ExpectPageFrom(1);
  // 9 + 8 = 17 is still a record, so a third page opens for it alone; the next would start at 25,
  // so the last PgDn changes nothing. The way back stops at 1 likewise.
  for (int first : {9, 17, 17}) {
    script.Key(KeyCode::kPgDn);
    ExpectPageFrom(first);
  }
  for (int first : {9, 1, 1}) {
    script.Key(KeyCode::kPgUp);
    ExpectPageFrom(first);
  }
  script.Key(KeyCode::kEnter);
  EXPECT_EQ(ExecView(new ScoreBrowser("ZOE", "")), 1);
}

TEST_F(ScoreBrowserTest, AMissingOrDamagedFileShowsNothing) {
  Start();
  WriteFile("SHORT.sco", "too short");
  testing::PaintStripes();
  std::vector<uint8_t> before = testing::Frame();
  // One code has no file at all, the other a file too short to be read; both must give the same
  // message.
  for (const char* code : {"NOBODY", "SHORT"}) {
    // ExecView takes the browser over even when it refuses it, so status and text are read before
    // that call and the pointer is not used after it.
    auto* browser = new ScoreBrowser(code, "");
    EXPECT_FALSE(browser->StatusOk()) << code;
    EXPECT_EQ(browser->ErrorText(), "Fichier score inaccessible.") << code;
    EXPECT_EQ(ExecView(browser), 2) << code;  // refused, and destroyed
    EXPECT_EQ(app->firstChild, nullptr) << code;
  }
  EXPECT_TRUE(testing::Frame() == before);
}

TEST_F(ScoreBrowserTest, OnAnEgaScreenTheWindowIsCentredOnIt) {
  Start(3);
  MakeScoreFile("EGA", Records(2));
  // Compared with the default screen only y differs, 82 in place of 147; x stays at 151.
  script.Then([] {
    auto windows = ViewsOf("ScoreBrowser");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].at.x, 151);
    EXPECT_EQ(windows[0].at.y, 82);  // (349 - 184) div 2
  });
  ExpectPageFrom(1);
  script.Key(KeyCode::kEnter);
  ExecView(new ScoreBrowser("EGA", ""));
}

}  // namespace
}  // namespace tk
