// The list box and the file selector driven headless by scripts, in a real program
// (lists_demo), as a pupil would use them.
#include <gtest/gtest.h>

#include <filesystem>

#include "toolkit/controls/tests/demo_e2e.h"

namespace {

namespace fs = std::filesystem;
using demo_e2e::DumpOf;
using demo_e2e::RunDemo;
using demo_e2e::Shot;
using demo_e2e::WrongAnywhere;
using e2e::TempDir;

// Both ends are included: Items(2, 21) gives a full page of 20 labels.
std::vector<std::string> Items(int from, int to) {
  std::vector<std::string> items;
  for (int i = from; i <= to; ++i) items.push_back("Élément " + std::to_string(i));
  return items;
}

// The list of the demo's window: at (104, 98), two columns of ten rows.
constexpr int kListX = 104, kListY = 98;

// The keys take the current item from 1 to 21, 25, 24 and then 14. Item 14 is still on the page
// starting at 6, so the last two dumps hold the same lines. Enter then ends the window with 1, and
// Alt-X leaves the program.
TEST(ListsEndToEnd, TwentyFiveItemsInTwoColumnsPageByPage) {
  TempDir dir;
  auto d = RunDemo(LISTS_DEMO, dir,
                   "dump start.json\nkey PgDn\ndump one.json\nscreenshot one.png\n"
                   "key PgDn\ndump two.json\nkey Up\nkey Left\ndump three.json\n"
                   "key Enter\nscreenshot closed.png\nkey Alt-X\n",
                   {"trialien", "items", "25"});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.said, (std::vector<std::string>{"end=1", "current=14"}));
  struct Step {
    const char* dump;
    std::vector<std::string> lines;
    std::string current;
  } steps[] = {
      {"start.json", Items(1, 20), "Élément 1"},
      {"one.json", Items(2, 21), "Élément 21"},
      {"two.json", Items(6, 25), "Élément 25"},  // the last page ends with the last item
      {"three.json", Items(6, 25), "Élément 14"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.dump);
    auto dump = DumpOf(dir, s.dump);
    const auto* list = dump.Find("ItemList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->x, kListX);
    EXPECT_EQ(list->y, kListY);
    EXPECT_TRUE(list->active);
    EXPECT_EQ(list->lines, s.lines);
    EXPECT_EQ(list->text, s.current);
  }
  auto one = Shot(dir, "one.png");
  // Place 19 is column 1, row 9, so it lies 168 pixels right and 9 * 12 = 108 down. Colours are
  // palette numbers here: 8 and 15 for the highlighted bar and its text, 7 and 0 for the others.
  EXPECT_EQ(one.At(kListX + 168, kListY + 108), 8);  // item 21, last place: highlighted
  EXPECT_GT(one.Count(15, kListX + 168, kListY + 108, kListX + 327, kListY + 119), 0);
  EXPECT_EQ(one.At(kListX, kListY), 7);  // item 2, first place
  EXPECT_GT(one.Count(0, kListX, kListY, kListX + 159, kListY + 11), 0);
  // Closing the window has to restore what it covered, so no pixel of the screen may be wrong.
  EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
}

TEST(ListsEndToEnd, MovesStopAtTheEnds) {
  struct Case {
    const char* name;
    std::string keys;
    std::string current;
  } cases[] = {
      {"Up on the first item", "key Up\n", "1"},
      {"Down on the last item", "key Ctrl-PgDn\nkey Down\n", "25"},
      {"Left from item 3", "key Down\nkey Down\nkey Left\n", "1"},
      {"Right goes one column on", "key Right\n", "11"},
      {"Right from item 15", "key Ctrl-PgDn\nkey Left\nkey Right\nkey Right\n", "25"},
      {"PgUp from item 5", "key Down\nkey Down\nkey Down\nkey Down\nkey PgUp\n", "1"},
  };
  // The current item is known from what the program says after Enter closes the list, so no dump
  // is needed. In "Right from item 15", Ctrl-PgDn and Left lead from 25 to 15; the first Right
  // returns to 25 and the second would go past the end, so it stops there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto d = RunDemo(LISTS_DEMO, dir, c.keys + "key Enter\nkey Alt-X\n",
                     {"fraction", "items", "25"});
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, (std::vector<std::string>{"end=1", "current=" + c.current}));
  }
}

TEST(ListsEndToEnd, DoubleClickAccepts) {
  struct Case {
    const char* name;
    std::string actions;
    std::vector<std::string> said;
  } cases[] = {
      {"on an item", "dclick 120 151\n", {"end=1", "current=5"}},
      {"in the second column", "dclick 300 103\n", {"end=1", "current=11"}},
      // The second press comes at once, so it is a double click on an item that is not
      // current yet: it only selects it.
      {"right after a click on another item", "click 120 103\nclick 120 139\nwait 10\n"
       "dump d.json\nkey Esc\n", {"end=2", "current=4"}},
      {"and again on it", "click 120 103\nclick 120 139\nwait 10\ndclick 120 139\n",
       {"end=1", "current=4"}},
  };
  // Positions turn into items by the 168 x 12 grid from (104, 98): y 151 is row 53 / 12 = 4, item
  // 5; x 300 is column 196 / 168 = 1, item 11. The first press of a dclick makes the item current,
  // so its second press finds it current and accepts. Where the list is left with Esc instead, the
  // end code is 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto d = RunDemo(LISTS_DEMO, dir, c.actions + "key Alt-X\n", {"trialien", "items", "25"});
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, c.said);
  }
}

// Runs the selector in a directory of its own with the relative mask "*.fac", so the answers show
// how the program completes a path. Run adds the final Alt-X, without which the program would not
// be told to leave.
class FileSelectorEndToEnd : public ::testing::Test {
 protected:
  // Alpha/, beta/ (inner.fac), a.fac, b.fac, C.FAC, notes.txt.
  FileSelectorEndToEnd() {
    fs::create_directory(dir / "Alpha");
    fs::create_directory(dir / "beta");
    dir.Write("beta/inner.fac", "x");
    dir.Write("a.fac", "a");
    dir.Write("b.fac", "bb");
    dir.Write("C.FAC", "ccc");
    dir.Write("notes.txt", "n");
  }
  // The directory as the program sees it (the system's current directory).
  std::string Dir() const { return fs::canonical(dir.path()).string() + "/"; }
  demo_e2e::Demo Run(const std::string& script, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"trialien", "choose", "*.fac"};
    args.insert(args.end(), extra.begin(), extra.end());
    // HOME points at the test directory, so that a typed "~" leads there.
    return RunDemo(LISTS_DEMO, dir, script + "key Alt-X\n", args,
                   {"HOME=" + dir.path().string()});
  }

  TempDir dir;
  // Directories come before files, and within each group capitals sort before small letters, so
  // C.FAC precedes a.fac. The mask ignores case and leaves out notes.txt. A label is 20 characters
  // wide, a full column, and ends with the size in bytes or the directory mark.
  const std::vector<std::string> top{"..           < REP >", "Alpha        < REP >",
                                     "beta         < REP >", "C.FAC              3",
                                     "a.fac              1", "b.fac              2"};
};

TEST_F(FileSelectorEndToEnd, ListsDirectoriesThenFilesAndEntersADirectoryAndItsParent) {
  // Two Downs pass Alpha to reach beta. The listing there starts on "..", so a plain Enter goes
  // back up, and Ctrl-PgDn then reaches b.fac, the last entry.
  auto d = Run("dump list.json\nscreenshot open.png\nkey Down\nkey Down\nkey Enter\n"
               "dump beta.json\nkey Enter\ndump back.json\nkey Ctrl-PgDn\nkey Enter\n"
               "screenshot closed.png\n");
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.said, std::vector<std::string>{"chosen=[" + Dir() + "b.fac]"});
  auto list = DumpOf(dir, "list.json");
  const auto* window = list.Find("FileWindow", "FICHIERS");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->x, 151);
  EXPECT_EQ(window->y, 168);
  EXPECT_EQ(window->w, 336);
  EXPECT_EQ(window->h, 142);
  const auto* files = list.Find("FileList");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->lines, top);
  EXPECT_TRUE(files->active);
  auto beta = DumpOf(dir, "beta.json");
  ASSERT_NE(beta.Find("FileList"), nullptr);
  EXPECT_EQ(beta.Find("FileList")->lines,
            (std::vector<std::string>{"..           < REP >", "inner.fac          1"}));
  auto back = DumpOf(dir, "back.json");
  ASSERT_NE(back.Find("FileList"), nullptr);
  EXPECT_EQ(back.Find("FileList")->lines, top);
  auto open = Shot(dir, "open.png");
  // While the selector is open, the screen outside its 336 x 142 rectangle must be untouched.
  EXPECT_EQ(demo_e2e::WrongOutside(open, 151, 168, 151 + 335, 168 + 141), 0);
  // The line is 124 pixels high: the list's 120 rows and the 4 below it, down to the window's last
  // row.
  EXPECT_EQ(open.Count(0, 151 + 168, 168 + 18, 151 + 168, 168 + 141), 124);  // separator
  EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
}

TEST_F(FileSelectorEndToEnd, DoubleClickOnAFileChoosesIt) {
  // a.fac is the fifth item: row 4 of the first column.
  auto d = Run("dclick 200 " + std::to_string(168 + 18 + 12 * 4 + 5) + "\n");
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.said, std::vector<std::string>{"chosen=[" + Dir() + "a.fac]"});
}

TEST_F(FileSelectorEndToEnd, CancelledGivesTheEmptyText) {
  // Three ways out: Esc, a right click, and a left click outside the window. The last one depends
  // on the flavour, here "trialien".
  for (std::string cancel : {"key Esc\n", "click 630 10 right\n", "click 10 10\n"}) {
    auto d = Run(cancel + "screenshot closed.png\n");
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, std::vector<std::string>{"chosen=[]"}) << cancel;
    EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0) << cancel;
  }
}

TEST_F(FileSelectorEndToEnd, InFractionAClickOutsideIsIgnored) {
  // Calls RunDemo directly because Run fixes the flavour to "trialien". Under "fraction" the click
  // leaves the window open, so the keys that follow can still choose b.fac.
  auto d = RunDemo(LISTS_DEMO, dir,
                   "click 10 10\ndump after.json\nkey Ctrl-PgDn\nkey Enter\nkey Alt-X\n",
                   {"fraction", "choose", "*.fac"});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.said, std::vector<std::string>{"chosen=[" + Dir() + "b.fac]"});
  EXPECT_NE(DumpOf(dir, "after.json").Find("FileWindow"), nullptr);
}

TEST_F(FileSelectorEndToEnd, AnEmptyListingAcceptsWithoutAChoice) {
  // No such directory: not even a parent entry to show.
  auto d = RunDemo(LISTS_DEMO, dir,
                   "dump empty.json\nkey Down\nkey Enter\nscreenshot closed.png\nkey Alt-X\n",
                   {"trialien", "choose", "nowhere/*.fac"});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.said, std::vector<std::string>{"chosen=[]"});
  auto empty = DumpOf(dir, "empty.json");
  const auto* files = empty.Find("FileList");
  ASSERT_NE(files, nullptr);
  EXPECT_TRUE(files->lines.empty());
  EXPECT_EQ(files->text, "");
  EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
}

TEST_F(FileSelectorEndToEnd, NouveauLecteurTakesADirectoryPath) {
  // The typed directory replaces the listing but keeps the mask, so beta shows its parent entry
  // and inner.fac.
  auto d = Run("key Alt-L\ndump prompt.json\ntype ~/beta\nkey Enter\ndump beta.json\n"
               "key Ctrl-PgDn\nkey Enter\n");
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  // Here the answer begins with the path given in HOME, as it stands, and not with the canonical
  // form that Dir() returns.
  EXPECT_EQ(d.said, std::vector<std::string>{"chosen=[" + dir.path().string() + "/beta/inner.fac]"});
  auto prompt = DumpOf(dir, "prompt.json");
  const auto* box = prompt.Find("QuestionBox", "Nom du répertoire");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title, "Nouveau Lecteur");
  const auto* field = prompt.Find("EditLine");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->active);
  auto beta = DumpOf(dir, "beta.json");
  ASSERT_NE(beta.Find("FileList"), nullptr);
  EXPECT_EQ(beta.Find("FileList")->lines,
            (std::vector<std::string>{"..           < REP >", "inner.fac          1"}));
}

TEST_F(FileSelectorEndToEnd, AFileNameIsNotADirectory) {
  // A file that exists, a name that does not, and a file reached through "~" are refused alike.
  for (std::string typed : {"a.fac", "nowhere", "~/b.fac"}) {
    SCOPED_TRACE(typed);
    // The first Enter confirms the typed name and brings up the message, the second closes the
    // message. The selector must then still show its old listing, and Esc leaves it without a
    // choice.
    auto d = Run("key Alt-L\ntype " + typed + "\nkey Enter\ndump refused.json\nkey Enter\n"
                 "dump after.json\nkey Esc\nscreenshot closed.png\n");
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, std::vector<std::string>{"chosen=[]"});
    auto refused = DumpOf(dir, "refused.json");
    const auto* box = refused.Find("InfoBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, " Répertoire non valide ! ");
    auto after = DumpOf(dir, "after.json");
    EXPECT_EQ(after.Find("InfoBox"), nullptr);
    ASSERT_NE(after.Find("FileList"), nullptr);
    EXPECT_EQ(after.Find("FileList")->lines, top);
    EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
  }
}

TEST_F(FileSelectorEndToEnd, CentredOnTheEgaScreen) {
  // The switch is appended after the mask, as the last argument.
  auto d = Run("dump list.json\nkey Esc\n", {"/EGA"});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  auto list = DumpOf(dir, "list.json");
  EXPECT_EQ(list.height, 350);
  const auto* window = list.Find("FileWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->x, 151);
  // On 350 lines the window starts at 207 / 2 = 103 instead of 168; x stays at 151 because the
  // width of the screen is the same.
  EXPECT_EQ(window->y, (349 - 142) / 2);
}

}  // namespace
