// The dialogs driven headless by scripts, in a real program (dialog_demo), as a person
// would use them: what they show (screenshots as palette indices, the view dump) and what
// they answer.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/e2e.h"
#include "toolkit/controls/tests/demo_e2e.h"

namespace {

using e2e::TempDir;

using demo_e2e::Demo;
using demo_e2e::DumpOf;
using demo_e2e::Shot;
using demo_e2e::WrongAnywhere;
using demo_e2e::WrongOutside;

Demo RunDemo(const TempDir& dir, const std::string& script, const std::vector<std::string>& args) {
  return demo_e2e::RunDemo(DIALOG_DEMO, dir, script, args);
}

int Differences(const e2e::Screenshot& a, const e2e::Screenshot& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  return a.Differences(b);
}

// Each case shows the box, compares its geometry in the dump with the pixels, then closes it with
// Enter and looks for the untouched backdrop.
TEST(DialogsEndToEnd, MessageBoxIsSizedToItsTextAndRestoresTheScreen) {
  // The expected corner is half of the largest coordinate less the size, rounded down: (639 - 90)
  // / 2 = 274 and (479 - 96) / 2 = 191, or (349 - 96) / 2 = 126 on the EGA screen. The width is 8
  // per character plus 10, so 22 characters give 186, but at least 90, which leaves 8 on both
  // sides of the button. The height is 16 for each line plus 80.
  struct Case {
    std::vector<std::string> args;
    int x, y, w, h;
    std::vector<std::string> lines;
  } cases[] = {
      {{"trialien", "message", "abc"}, 274, 191, 90, 96, {"abc"}},
      {{"fraction", "message", "abc", "/EGA"}, 274, 126, 90, 96, {"abc"}},
      {{"trialien", "message", "Ligne un\\rdeux\\rtrois"}, 274, 175, 90, 128,
       {"Ligne un", "deux", "trois"}},
      {{"trialien", "message", "Exercice réussi à 80 %"}, 226, 191, 186, 96,
       {"Exercice réussi à 80 %"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[2]);
    TempDir dir;
    // The screenshot and the dump must come before Enter, which closes the box; the second
    // screenshot then shows what the box left behind.
    auto d = RunDemo(dir,
                     "screenshot open.png\ndump open.json\nkey Enter\n"
                     "screenshot closed.png\nkey Alt-X\n",
                     c.args);
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, std::vector<std::string>{"message=closed"});
    auto dump = DumpOf(dir, "open.json");
    const auto* box = dump.Find("InfoBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, " INFO ");
    EXPECT_EQ(box->x, c.x);
    EXPECT_EQ(box->y, c.y);
    EXPECT_EQ(box->w, c.w);
    EXPECT_EQ(box->h, c.h);
    EXPECT_EQ(box->lines, c.lines);
    const auto* ok = dump.Find("Button", "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->caption, "   OK   ");
    // Centred: 8 from the left edge in a box of 90, 56 in one of 186.
    EXPECT_EQ(ok->x - box->x, (c.w - 74) / 2);
    // The button moves down with the text: 64 for one line and 96 for three, which leaves 32 rows
    // from its top to the bottom of the box in both cases.
    EXPECT_EQ(ok->y - box->y, 16 * (int(c.lines.size()) + 3));
    EXPECT_EQ(ok->w, 74);
    EXPECT_EQ(ok->h, 18);

    auto open = Shot(dir, "open.png");
    EXPECT_EQ(WrongOutside(open, c.x, c.y, c.x + c.w - 1, c.y + c.h - 1), 0);
    EXPECT_EQ(open.At(c.x, c.y), 0);                  // black outline
    EXPECT_EQ(open.At(c.x + 1, c.y + 1), 15);         // title band
    EXPECT_EQ(open.At(c.x + 3, c.y + 30), 7);         // face
    // Looks for some black in the top half of the first text row, over 24 columns or three
    // characters; it doesn't check which letters they are.
    EXPECT_GT(open.Count(0, c.x + 5, c.y + 32, c.x + 28, c.y + 39), 0);  // first line
    EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
  }
}

// The flavours differ in what a left click outside the box does. In trialien it answers no at
// once; in fraction the box stays open, so that case needs Enter to end, and its answer is true. A
// right click there answers no.
TEST(DialogsEndToEnd, ConfirmBoxAnswers) {
  struct Case {
    std::string flavour, actions;
    std::string said;
  } cases[] = {
      {"trialien", "key Esc\n", "confirm=false"},
      {"trialien", "key Enter\n", "confirm=true"},
      {"fraction", "click 600 20 right\n", "confirm=false"},
      {"trialien", "click 20 20\n", "confirm=false"},
      {"fraction", "click 20 20\nkey Enter\n", "confirm=true"},  // a click outside is ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flavour + ": " + c.actions);
    TempDir dir;
    // The dump is taken before the actions, as each of them ends with the box closed.
    auto d = RunDemo(dir, "dump d.json\n" + c.actions + "screenshot after.png\nkey Alt-X\n",
                     {c.flavour, "confirm", "Veux-tu vraiment quitter ?", "Confirmation"});
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, std::vector<std::string>{c.said});
    auto dump = DumpOf(dir, "d.json");
    const auto* box = dump.Find("YesNoBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, "Confirmation");
    EXPECT_EQ(box->message, "Veux-tu vraiment quitter ?");
    // The question has 26 characters, so the width is 8 * 26 + 24 = 232.
    EXPECT_EQ(box->w, 8 * 26 + 24);
    EXPECT_EQ(box->h, 96);
    EXPECT_NE(dump.Find("Button", "OUI"), nullptr);
    EXPECT_NE(dump.Find("Button", "NON"), nullptr);
    EXPECT_EQ(WrongAnywhere(Shot(dir, "after.png")), 0);
  }
}

// A cancelled question gives an empty answer, even when there was a start text. The field takes 20
// characters: of the 22 typed in the long case, K and L are dropped. Tab finds no other field to
// go to, so the c typed after it still lands behind ab.
TEST(DialogsEndToEnd, AskTextAnswersOnlyWhenAccepted) {
  struct Case {
    std::string flavour, start, actions, said;
  } cases[] = {
      {"trialien", "", "type bonjour\nkey Esc\n", "answer=[]"},
      {"trialien", "abc", "key Esc\n", "answer=[]"},
      {"trialien", "", "type bonjour\nkey Enter\n", "answer=[bonjour]"},
      {"fraction", "abc", "type d\nkey Enter\n", "answer=[abcd]"},  // caret after the start
      {"trialien", "abc", "type d\nkey Enter\n", "answer=[dabc]"},  // caret stays at 0
      {"trialien", "", "type ab\nkey Tab\ntype c\nkey Enter\n", "answer=[abc]"},
      {"fraction", "", "type élève\nkey Enter\n", "answer=[élève]"},
      {"trialien", "", "type 0123456789abcdefghijKL\nkey Enter\n", "answer=[0123456789abcdefghij]"},
      {"trialien", "", "type xyz\nclick 630 470 right\n", "answer=[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flavour + " '" + c.start + "': " + c.actions);
    TempDir dir;
    auto d = RunDemo(dir, "dump d.json\n" + c.actions + "screenshot after.png\nkey Alt-X\n",
                     {c.flavour, "ask", "Texte à trouver :", " Chercher ", c.start});
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, std::vector<std::string>{c.said});
    // Dumped before the first key, so the field still shows the start text whatever the actions do
    // later.
    auto dump = DumpOf(dir, "d.json");
    const auto* box = dump.Find("QuestionBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, " Chercher ");
    EXPECT_EQ(box->w, 184);
    EXPECT_EQ(box->h, 112);
    const auto* field = dump.Find("EditLine");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->active);
    EXPECT_EQ(field->text, c.start);
    // The offset of 12 centres the 20 text columns of 8 pixels, not the field itself: the field is
    // 8 wider, which leaves 12 on its left and 4 on its right.
    EXPECT_EQ(field->x - box->x, (184 - 160) / 2);
    EXPECT_EQ(field->y - box->y, 48);
    EXPECT_EQ(field->w, 168);
    EXPECT_EQ(WrongAnywhere(Shot(dir, "after.png")), 0);
  }
}

// `end=1` is an accepted dialog and `end=2` a cancelled one, after which both fields report their
// start texts. In trialien the caret starts at 0 before a loaded text, so these cases type in
// front of it unless they move the caret first.
TEST(DialogsEndToEnd, EditLinesInADialog) {
  struct Case {
    std::string name;
    std::vector<std::string> args;  // capacities and start texts
    // Traced for the Shift-Tab case: abc fills the first field, Down leads to the second for xy,
    // Shift-Tab returns and Backspace leaves ab. Up from the first field wraps round to the
    // second, whose caret is still at its end, so z makes xyz.
    std::string actions;
    std::vector<std::string> said;
    // Last in the struct and with a default, so that the cases can leave it out; the final one
    // sets fraction.
    std::string flavour = "trialien";
  } cases[] = {
      {"full field, Tab to the next field",
       {"3", "5", "", ""},
       "type abcd\nkey Tab\ntype xy\nkey Enter\n",
       {"end=1", "field1=[abc]", "field2=[xy]"}},
      {"Shift-Tab back, Backspace",
       {"3", "5", "", ""},
       "type abc\nkey Down\ntype xy\nkey Shift-Tab\nkey Backspace\nkey Up\ntype z\nkey Enter\n",
       {"end=1", "field1=[ab]", "field2=[xyz]"}},
      {"overwrite at the start, Del at the end in insert mode",
       {"5", "5", "abc", "de"},
       "key Ins\ntype Z\nkey End\nkey Ins\nkey Del\nkey Enter\n",
       {"end=1", "field1=[Zbc]", "field2=[de]"}},
      {"Del in overwrite mode, Ctrl-Y",
       {"5", "5", "abc", "de"},
       "key Right\nkey Ins\nkey Del\nkey Tab\nkey Ctrl-Y\ntype q\nkey Enter\n",
       {"end=1", "field1=[ac]", "field2=[q]"}},
      {"cancelled", {"5", "5", "abc", "de"}, "type xx\nkey Esc\n",
       {"end=2", "field1=[abc]", "field2=[de]"}},
      {"overwrite at the end appends until the field is full",
       {"4", "5", "ab", ""},
       "key End\nkey Ins\ntype cdef\nkey Enter\n",
       {"end=1", "field1=[abcd]", "field2=[]"}},
      {"Backspace at the start, Del at the end in overwrite mode, Del at the start",
       {"5", "5", "abc", ""},
       "key Backspace\nkey Ins\nkey End\nkey Del\nkey Home\nkey Del\nkey Enter\n",
       {"end=1", "field1=[bc]", "field2=[]"}},
      {"a click right of the text puts the caret at the end",  // the field is at (128, 160)
       {"5", "5", "abc", ""},
       "click 170 165\ntype x\nkey Enter\n",
       {"end=1", "field1=[abcx]", "field2=[]"}},
      {"accented letters of code page 437", {"6", "5", "", ""}, "type àçéèù\nkey Enter\n",
       {"end=1", "field1=[àçéèù]", "field2=[]"}},
      {"fraction: the caret comes after the loaded text",
       {"5", "5", "abc", "de"},
       "type x\nkey Tab\ntype y\nkey Enter\n",
       {"end=1", "field1=[abcx]", "field2=[dey]"},
       "fraction"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The order is that of the demo's command line: flavour, kind, two capacities, two start
    // texts. Empty start texts are passed as arguments too, so the positions stay the same.
    std::vector<std::string> args{c.flavour, "edit"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto d = RunDemo(dir, c.actions + "screenshot after.png\nkey Alt-X\n", args);
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, c.said);
    EXPECT_EQ(WrongAnywhere(Shot(dir, "after.png")), 0);
  }
}

// Typing a presses the first window's button, key A, which opens the second window over it. The
// two Escapes then close them from the top down, so `second=2` is said before `first=2`.
TEST(DialogsEndToEnd, ClosingAWindowRestoresWhatItCoveredIncludingAnotherWindow) {
  TempDir dir;
  auto d = RunDemo(dir,
                   "screenshot one.png\ntype a\nscreenshot two.png\ndump two.json\n"
                   "key Esc\nscreenshot back.png\nkey Esc\nscreenshot none.png\nkey Alt-X\n",
                   {"trialien", "windows"});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.said, (std::vector<std::string>{"second=2", "first=2"}));
  auto dump = DumpOf(dir, "two.json");
  const auto* first = dump.Find("Window", "PREMIER");
  const auto* second = dump.Find("Window", "SECOND");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->x, 100);
  EXPECT_EQ(second->x, 250);
  EXPECT_TRUE(second->active);
  EXPECT_FALSE(first->active);

  auto one = Shot(dir, "one.png"), two = Shot(dir, "two.png");
  EXPECT_EQ(WrongOutside(one, 100, 100, 399, 299), 0);
  // Makes the next check worth something: the second window did change the screen, and closing it
  // brought back the exact picture of the first one.
  EXPECT_GT(Differences(one, two), 0);
  EXPECT_EQ(Differences(one, Shot(dir, "back.png")), 0);
  EXPECT_EQ(WrongAnywhere(Shot(dir, "none.png")), 0);
}

// The first Escape ends the move and leaves the window open, so a second one is needed to close
// it. The button is released after the first Escape, and that late release must not move the
// window either.
TEST(DialogsEndToEnd, EscapeDuringAMoveLeavesTheWindowInPlace) {
  TempDir dir;
  auto d = RunDemo(dir,
                   "screenshot before.png\nmove 200 105\ndown\nmove 300 200\nmove 350 260\n"
                   "screenshot moving.png\nkey Esc\nup\nscreenshot after.png\ndump after.json\n"
                   "key Esc\nscreenshot closed.png\nkey Alt-X\n",
                   {"trialien", "windows"});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  auto before = Shot(dir, "before.png"), moving = Shot(dir, "moving.png");
  // The outline, 300 x 200, has its corner where the pointer is, as far as the screen
  // allows (x at most 640 - 300), drawn in XOR white.
  const int corners[4][2] = {{340, 260}, {639, 260}, {340, 459}, {639, 459}};
  // The pointer at (350, 260) would put the outline's right edge at 649, so x stops at 340. The
  // opposite corner is then 340 + 300 - 1 = 639 and 260 + 200 - 1 = 459.
  for (auto [x, y] : corners)
    EXPECT_EQ(moving.At(x, y), before.At(x, y) ^ 15) << x << "," << y;
  EXPECT_EQ(Differences(before, Shot(dir, "after.png")), 0);
  auto dump = DumpOf(dir, "after.json");
  const auto* w = dump.Find("Window", "PREMIER");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->x, 100);
  EXPECT_EQ(w->y, 100);
  // The outline shows up in the dump as a view of its own, so it must be gone after the cancelled
  // move.
  EXPECT_EQ(dump.Find("DragOutline"), nullptr);
  EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
}

// The window's corner goes to the point of release, (300, 250), wherever the band was gripped.
// Shifting by the pointer's travel of (100, 145) would have given (200, 245) instead.
TEST(DialogsEndToEnd, DraggingTheTitleBandMovesTheWindow) {
  TempDir dir;
  auto d = RunDemo(dir,
                   "screenshot before.png\ndrag 200 105 300 250\ndump moved.json\n"
                   "screenshot moved.png\nkey Esc\nscreenshot closed.png\nkey Alt-X\n",
                   {"fraction", "windows"});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  auto dump = DumpOf(dir, "moved.json");
  const auto* w = dump.Find("Window", "PREMIER");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->x, 300);
  EXPECT_EQ(w->y, 250);
  auto before = Shot(dir, "before.png"), moved = Shot(dir, "moved.png");
  // Covers the old place as well: what the window left free must show the backdrop again.
  EXPECT_EQ(WrongOutside(moved, 300, 250, 599, 449), 0);
  // Compares the 300 x 200 pixels of the window at both places, relative to its corner, so the
  // move must have carried its whole picture along.
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) wrong += moved.At(300 + x, 250 + y) != before.At(100 + x, 100 + y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
}

// The result tells what the click did. In trialien it cancels the window, 2; in fraction the
// window is still there to take Enter and ends with 1.
TEST(DialogsEndToEnd, ClickOutsideAWindowCancelsInTrialienOnly) {
  struct Case {
    std::string flavour, actions, said;
  } cases[] = {{"trialien", "click 20 20\n", "first=2"},
               {"fraction", "click 20 20\nkey Enter\n", "first=1"}};
  for (const auto& c : cases) {
    TempDir dir;
    auto d = RunDemo(dir, c.actions + "key Alt-X\n", {c.flavour, "windows"});
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, std::vector<std::string>{c.said}) << c.flavour;
  }
}

TEST(DialogsEndToEnd, ButtonHotKeysToggleAndRepeat) {
  // Buttons at (120, 140) " Bouton " key B, (220, 140) " Bascule " key T (toggle),
  // (340, 140) " Repete " (repeating, no key).
  for (std::string flavour : {"trialien", "fraction"}) {
    SCOPED_TRACE(flavour);
    TempDir dir;
    // The keys b and t give 201 and 202 with the toggle on; the click at (250, 145) switches it
    // off and the one at (150, 145) gives 201 again. Holding the repeating button for 3 ticks
    // gives 203 three times. The next press, at (360, 200), is below the buttons and gives
    // nothing.
    auto d = RunDemo(dir,
                     // Presses 5 ticks apart, so that none is a double click.
                     "type b\ntype t\ndump on.json\nclick 250 145\nwait 5\nclick 150 145\n"
                     "wait 5\nmove 360 145\ndown\nwait 3\nup\nwait 5\nmove 360 200\ndown\n"
                     "wait 2\nup\n"
                     // Pressed, dragged off and released outside: nothing fires.
                     "wait 5\ndrag 150 145 150 300\ndump off.json\n"
                     "key Esc\nkey Alt-X\n",
                     {flavour, "buttons"});
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    EXPECT_EQ(d.said, (std::vector<std::string>{
                          "command=201", "command=202", "toggled=1", "command=202", "toggled=0",
                          "command=201", "command=203", "command=203", "command=203", "end=2"}));
    // Dumped after both keys: the toggle stays down, while the plain button has come up again.
    auto dump = DumpOf(dir, "on.json");
    const auto* toggle = dump.Find("Button", "Bascule");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->pressed, 1);
    const auto* plain = dump.Find("Button", "Bouton");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pressed, 0);
    auto off = DumpOf(dir, "off.json");
    ASSERT_NE(off.Find("Button", "Bouton"), nullptr);
    EXPECT_EQ(off.Find("Button", "Bouton")->pressed, 0);
  }
}

}  // namespace
