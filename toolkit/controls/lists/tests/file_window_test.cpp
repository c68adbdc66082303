#include "toolkit/controls/lists/file_window.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/keys.h"
#include "tests/support/e2e.h"
#include "toolkit/controls/tests/controls_fixture.h"

namespace tk {
namespace {

namespace fs = std::filesystem;
using fixture::ControlsTest;
using fixture::Frame;

// The window on a 640 x 480 screen, and its list's first place.
constexpr int kX = (639 - 336) / 2, kY = (479 - 142) / 2;
// The window lands at (151, 168), so the first place is at (155, 186).
constexpr int kListX = kX + 4, kListY = kY + 18;

class FileWindowTest : public ControlsTest {
 protected:
  // dir: beta/ (inner.fac), a.fac, b.fac, notes.txt.
  FileWindowTest() {
    fs::create_directory(dir / "beta");
    dir.Write("beta/inner.fac", "x");
    dir.Write("a.fac", "a");
    dir.Write("b.fac", "bb");
    dir.Write("notes.txt", "n");
  }
  // The trailing slash lets a mask or file name be appended directly.
  std::string Dir() const { return dir.path().string() + "/"; }

  e2e::TempDir dir;
};

TEST_F(FileWindowTest, WindowAroundATwoColumnListWithALineBetweenTheColumns) {
  FillScreen(Blue);
  auto* w = new FileWindow(Dir() + "*.fac");
  ASSERT_NE(w->list, nullptr);
  EXPECT_EQ(w->title, "FICHIERS");
  EXPECT_EQ(w->x, kX);
  EXPECT_EQ(w->y, kY);
  EXPECT_EQ(w->width, 336);
  EXPECT_EQ(w->height, 142);
  EXPECT_EQ(w->list->x, 4);
  EXPECT_EQ(w->list->y, 18);
  EXPECT_EQ(w->list->width, 328);
  EXPECT_EQ(w->list->height, 120);
  EXPECT_EQ(w->list->columns, 2);
  EXPECT_EQ(w->list->owner, w);
  EXPECT_TRUE(w->list->Has(Active));
  InsertView(w);
  Frame f = Frame::Grab();
  // The separator runs in the gap between the columns' labels down to the outline.
  EXPECT_EQ(f.Count(Black, kX + 168, kY + 18, kX + 168, kY + 141), 124);
  EXPECT_EQ(f.Count(LightGrey, kX + 167, kY + 18, kX + 167, kY + 137), 120);
  // The first place, current, is highlighted; the list fills the rest of the window.
  EXPECT_EQ(f.At(kListX, kListY), DarkGrey);
  EXPECT_EQ(f.At(kListX, kListY + 12), LightGrey);
  EXPECT_EQ(f.Count(Blue, kX, kY, kX + 335, kY + 141), 0);
  tk::DestroyView(w);
}

TEST_F(FileWindowTest, ChooseFileAnswersThePathOfTheFileAccepted) {
  // The list: "..", "beta", "a.fac", "b.fac"; in beta: "..", "inner.fac".
  auto place = [](int i) { return kListY + 12 * (i - 1) + 5; };
  struct Case {
    const char* name;
    std::function<void(fixture::StepHost&)> actions;
    std::string chosen;  // "<dir>" stands for the test directory
  } cases[] = {
      {"Escape", [](auto& s) { s.Key(input::kEscape); }, ""},
      {"right click", [](auto& s) { s.Click(10, 10, true); }, ""},
      {"Enter on a file",
       [](auto& s) { s.Key(input::kDown).Key(input::kDown).Key(input::kEnter); }, "<dir>a.fac"},
      {"last file", [](auto& s) { s.Key(input::kCtrlPgDn).Key(input::kEnter); }, "<dir>b.fac"},
      {"Enter on the parent entry goes up, then Escape",
       [](auto& s) { s.Key(input::kEnter).Key(input::kEscape); }, ""},
      {"into a directory and a file there",
       [](auto& s) {
         s.Key(input::kDown).Key(input::kEnter).Key(input::kDown).Key(input::kEnter);
       },
       "<dir>beta/inner.fac"},
      {"into a directory and back up",
       [](auto& s) {
         // Down and Enter open beta, where ".." is current; the second Enter goes back up, and
         // Ctrl-PgDn reaches b.fac, the last entry.
         s.Key(input::kDown).Key(input::kEnter).Key(input::kEnter).Key(input::kCtrlPgDn);
         s.Key(input::kEnter);
       },
       "<dir>b.fac"},
      {"double click on a file",
       [&](auto& s) { s.Click(kListX + 20, place(4)).Click(kListX + 20, place(4)); },
       "<dir>b.fac"},
      {"double click on a directory, then on a file",
       [&](auto& s) {
         // In beta, "inner.fac" takes the same second place "beta" had, so the wait keeps the two
         // pairs of presses apart.
         s.Click(kListX + 20, place(2)).Click(kListX + 20, place(2)).Wait(10);
         s.Click(kListX + 20, place(2)).Click(kListX + 20, place(2));
       },
       "<dir>beta/inner.fac"},
      {"another directory typed",
       [&](auto& s) {
         s.Key(input::kAltL).Type(Dir() + "beta").Key(input::kEnter);
         s.Key(input::kCtrlPgDn).Key(input::kEnter);
       },
       "<dir>beta/inner.fac"},
  };
  PaintBackdrop();
  View* previous = application->ActiveChild();
  ASSERT_NE(previous, nullptr);
  Frame before = Frame::Grab();
  size_t inUse = BytesInUse();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool shown = false;
    // Queued ahead of the case's actions, so it looks at the window while it is open and
    // untouched. The box around the changed pixels must be exactly the window's outline.
    steps.Then([&] {
      Frame f = Frame::Grab();
      int l, t, r, b;
      f.Differences(before, &l, &t, &r, &b);
      EXPECT_EQ(l, kX);
      EXPECT_EQ(t, kY);
      EXPECT_EQ(r, kX + 335);
      EXPECT_EQ(b, kY + 141);
      shown = true;
    });
    c.actions(steps);
    Str chosen = ChooseFile(Dir() + "*.fac");
    std::string expected = c.chosen;
    // rfind at position 0 tests for the prefix, and 5 is its length: "<dir>a.fac" becomes Dir() +
    // "a.fac". Cancelled cases keep the empty text.
    if (expected.rfind("<dir>", 0) == 0) expected = Dir() + expected.substr(5);
    EXPECT_EQ(chosen, expected);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(steps.ranOut);
    EXPECT_EQ(Frame::Grab().Differences(before), 0);
    EXPECT_TRUE(previous->Has(Active));
    EXPECT_EQ(application->firstChild->next, nullptr);  // the window is gone
    EXPECT_EQ(BytesInUse(), inUse);
    steps.NextCase();
  }
}

TEST_F(FileWindowTest, WithoutMemoryChooseFileAnswersTheEmptyText) {
  PaintBackdrop();
  Frame before = Frame::Grab();
  // With the budget equal to what is already in use, any further allocation goes over it. The
  // limit is lifted before the checks so that they can allocate.
  SetMemoryBudget(BytesInUse());
  Str chosen = ChooseFile(Dir() + "*.fac");
  SetMemoryBudget(std::nullopt);
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
  EXPECT_FALSE(steps.ranOut);
}

}  // namespace
}  // namespace tk
