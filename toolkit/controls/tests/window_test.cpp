#include "toolkit/controls/window.h"

#include "platform/input/keys.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/drag_outline.h"
#include "toolkit/controls/tests/controls_fixture.h"

namespace tk {
namespace {

using fixture::Backdrop;
using fixture::ControlsTest;
using fixture::Frame;

class WindowTest : public ControlsTest {};

// True when the frame shows the backdrop everywhere outside (l, t, r, b).
bool BackdropOutside(const Frame& f, int l, int t, int r, int b) {
  // The rectangle's last column and row count as inside, so callers pass x + width - 1 and y +
  // height - 1.
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if ((x < l || x > r || y < t || y > b) && f.At(x, y) != Backdrop::ColourAt(x, y))
        return false;
  return true;
}

// The window covers columns 100 to 299 and rows 50 to 149, both ends included, because 200 and 100
// are sizes and not end coordinates.
TEST_F(WindowTest, FrameTitleAndFaceCoverTheWindowAndNothingElse) {
  FillScreen(Blue);  // so that black edges show
  Frame before = Frame::Grab();
  auto* w = new Window(100, 50, 200, 100, "ABC");
  InsertView(w);
  Frame f = Frame::Grab();
  int l, t, r, b;
  f.Differences(before, &l, &t, &r, &b);
  EXPECT_EQ(l, 100);
  EXPECT_EQ(t, 50);
  EXPECT_EQ(r, 299);
  EXPECT_EQ(b, 149);
  EXPECT_EQ(f.At(101, 51), White);      // title band: inner lit edge
  EXPECT_EQ(f.At(298, 66), DarkGrey);   // its inner shaded edge (row 16)
  EXPECT_EQ(f.At(299, 67), Black);      // its outer edge (row 17)
  EXPECT_EQ(f.At(150, 68), LightGrey);  // face under the band
  EXPECT_EQ(f.At(200, 120), LightGrey);
  EXPECT_EQ(f.Count(Black, 100, 50, 299, 50), 200);   // outline, top
  EXPECT_EQ(f.Count(Black, 100, 149, 299, 149), 200); // bottom
  EXPECT_EQ(f.Count(Black, 100, 50, 100, 149), 100);  // left
  EXPECT_EQ(f.Count(Black, 299, 50, 299, 149), 100);  // right
  // The title, 24 pixels wide, centred at x = (200 - 24) / 2 and y = 5.
  EXPECT_GT(f.Count(Black, 188, 55, 211, 62), 0);
  // Equal counts mean that the black pixels inside the band are those of the title and nothing
  // else.
  EXPECT_EQ(f.Count(Black, 102, 52, 297, 65), f.Count(Black, 188, 55, 211, 62));
}

TEST_F(WindowTest, TitleIsCutTo60) {
  Window w(0, 0, 10, 10, std::string(70, 'x'));
  EXPECT_EQ(w.title.size(), 60u);
}

TEST_F(WindowTest, ClosingRestoresExactlyThePixelsCoveredIncludingAnotherWindow) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{100, 100, 250, 180}, {500, 380, 560, 420} /* partly off the screen */};
  PaintBackdrop();
  size_t inUse = BytesInUse();
  Frame s0 = Frame::Grab();
  for (const auto& c : cases) {
    auto* lower = new Window(c.x1, c.y1, 300, 200, "UN");
    InsertView(lower);
    Frame s1 = Frame::Grab();
    auto* upper = new Window(c.x2, c.y2, 260, 160, "DEUX");
    InsertView(upper);
    Frame s2 = Frame::Grab();
    int l, t, r, b;
    EXPECT_GT(s2.Differences(s1, &l, &t, &r, &b), 0);
    EXPECT_GE(l, c.x2);
    EXPECT_GE(t, c.y2);
    tk::DestroyView(upper);
    EXPECT_EQ(Frame::Grab().Differences(s1), 0) << c.x2;
    tk::DestroyView(lower);
    EXPECT_EQ(Frame::Grab().Differences(s0), 0) << c.x1;
    EXPECT_EQ(BytesInUse(), inUse);
  }
}

TEST_F(WindowTest, WithoutMemoryForTheBackgroundItShowsAndTheOwnerRepaints) {
  PaintBackdrop();
  Frame s0 = Frame::Grab();
  auto* w = new Window(100, 100, 300, 200, "UN");
  SetMemoryBudget(BytesInUse() + 100);
  InsertView(w);
  SetMemoryBudget(std::nullopt);
  EXPECT_EQ(w->savedBackground, nullptr);
  EXPECT_EQ(Frame::Grab().At(200, 200), LightGrey);
  size_t inUse = BytesInUse();
  tk::DestroyView(w);
  EXPECT_EQ(Frame::Grab().Differences(s0), 0);
  EXPECT_LT(BytesInUse(), inUse);
}

TEST_F(WindowTest, KeysAndClicksEndTheRun) {
  struct Case {
    const char* name;
    bool outsideCancels;  // the option
    std::function<void(fixture::StepHost&)> act;
    uint8_t end;
  } cases[] = {
      {"Escape", true, [](auto& s) { s.Key(input::kEscape); }, 2},
      {"Enter", true, [](auto& s) { s.Key(input::kEnter); }, 1},
      {"right click inside", false, [](auto& s) { s.Click(200, 200, true); }, 2},
      {"right click outside", true, [](auto& s) { s.Click(20, 20, true); }, 2},
      {"click outside", true, [](auto& s) { s.Click(20, 20); }, 2},
      {"click outside, not cancelling", false,
       [](auto& s) { s.Click(20, 20).Key(input::kEnter); }, 1},
      {"click inside", true, [](auto& s) { s.Click(200, 200).Key(input::kEnter); }, 1},
      {"OK button", true, [](auto& s) { s.Click(130, 145); }, 1},
  };
  for (const auto& c : cases) {
    steps.NextCase();
    SetAppOptions({.clickOutsideCancels = c.outsideCancels});
    auto* w = new Window(100, 100, 300, 200, "UN");
    w->Attach(new Button(20, 40, AcceptCommand, " OK ", 0));
    c.act(steps);
    EXPECT_EQ(ExecView(w), c.end) << c.name;
    EXPECT_FALSE(steps.ranOut) << c.name;
  }
}

class MoveTest : public WindowTest {
 protected:
  void SetUp() override {
    PaintBackdrop();
    s0 = Frame::Grab();
    w = new Window(100, 100, 200, 120, "UN");
    // The window is first painted inside ExecView, so its reference picture has to be the first
    // step of the run.
    steps.Then([this] { s1 = Frame::Grab(); });
  }
  // Closes the window and checks that the screen is the backdrop again.
  void Close() {
    // Nothing queued by the test has run before this point. Close must come last, since Escape
    // ends the run that plays the steps.
    steps.Key(input::kEscape);
    EXPECT_EQ(ExecView(w), 2);
    EXPECT_FALSE(steps.ranOut);
    EXPECT_EQ(Frame::Grab().Differences(s0), 0);
  }
  // The window's pixels at (x, y) are those it had at (100, 100).
  void ExpectWindowAt(int x, int y) {
    Frame f = Frame::Grab();
    EXPECT_TRUE(BackdropOutside(f, x, y, x + 199, y + 119));
    // Mismatches are summed so that a failure gives one number and not up to 24000 messages.
    int wrong = 0;
    for (int j = 0; j < 120; ++j)
      for (int i = 0; i < 200; ++i) wrong += f.At(x + i, y + j) != s1.At(100 + i, 100 + j);
    EXPECT_EQ(wrong, 0);
  }
  Frame s0, s1;
  Window* w = nullptr;
};

TEST_F(MoveTest, DraggingTheTitleBandMovesTheWindow) {
  // The press at (150, 105) is inside the title band, rows 100 to 117. The window then follows by
  // its corner and not by the point grabbed: a release at (250, 200) puts the corner exactly
  // there.
  steps.Move(150, 105).Down().Move(200, 150).Move(250, 200);
  steps.Then([this] {
    // The XOR outline is there, the window not yet moved.
    Frame f = Frame::Grab();
    // Opposite corners of the 200 x 120 outline: 250 + 199 = 449 and 200 + 119 = 319.
    EXPECT_EQ(f.At(250, 200), s1.At(250, 200) ^ White);
    EXPECT_EQ(f.At(449, 319), s1.At(449, 319) ^ White);
    EXPECT_EQ(w->x, 100);
    EXPECT_EQ(application->firstChild->next->next->TypeName(), "DragOutline");
  });
  steps.Up().Then([this] {
    EXPECT_EQ(w->x, 250);
    EXPECT_EQ(w->y, 200);
    ExpectWindowAt(250, 200);
  });
  Close();
}

TEST_F(MoveTest, EscapeDuringTheMoveLeavesTheWindowWhereItWas) {
  // The button is released only after Escape has removed the outline, and that late release must
  // not move the window either.
  steps.Move(150, 105).Down().Move(250, 200).Key(input::kEscape).Up();
  steps.Then([this] {
    EXPECT_EQ(w->x, 100);
    EXPECT_EQ(w->y, 100);
    EXPECT_EQ(Frame::Grab().Differences(s1), 0);
    EXPECT_EQ(application->firstChild->next->next, nullptr);  // the outline is gone
  });
  Close();
}

TEST_F(MoveTest, TheWindowStaysOnTheScreen) {
  // The corner stops where the window still fits: 640 - 200 = 440 and 480 - 120 = 360.
  steps.Move(150, 105).Down().Move(630, 470).Up();
  steps.Then([this] {
    EXPECT_EQ(w->x, 440);
    EXPECT_EQ(w->y, 360);
    ExpectWindowAt(440, 360);
  });
  Close();
}

TEST_F(WindowTest, OutlineFollowsThePointerWithinTheScreen) {
  struct Case {
    uint8_t mode;
    int px, py;
    OutlineRect rect;
  } cases[] = {
      {DragOutline::MoveMode, 300, 200, {300, 200, 100, 50}},
      {DragOutline::MoveMode, -20, -5, {0, 0, 100, 50}},
      {DragOutline::MoveMode, 600, 470, {540, 430, 100, 50}},
      {DragOutline::ResizeMode, 300, 200, {10, 20, 290, 180}},
      {DragOutline::ResizeMode, 5, 5, {10, 20, 0, 0}},
      {DragOutline::ResizeMode, 900, 900, {10, 20, 630, 460}},
  };
  for (const auto& c : cases) {
    DragOutline o(10, 20, 100, 50, c.mode);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.cursorShape, &GrabCursor);
    Frame before = Frame::Grab();
    o.Display();
    o.MoveTo(c.px, c.py);
    uint8_t record[OutlineRect::kBytes];
    EXPECT_EQ(o.DataLength(), 8);
    o.StoreData(record);
    OutlineRect r = OutlineRect::Read(record);
    EXPECT_EQ(r.x, c.rect.x) << c.px << "," << c.py;
    EXPECT_EQ(r.y, c.rect.y);
    EXPECT_EQ(r.w, c.rect.w);
    EXPECT_EQ(r.h, c.rect.h);
    o.Display();  // the second drawing erases it
    EXPECT_EQ(Frame::Grab().Differences(before), 0);
    o.flags &= uint16_t(~Drawn);
  }
}

// Four signed 16-bit values in the order x, y, w, h, low byte first: -2 is 0xFFFE, stored as FE
// FF, and 640 is 0x0280, stored as 80 02.
TEST_F(WindowTest, OutlineRecordIsLittleEndian) {
  uint8_t record[8];
  OutlineRect{0x0102, -2, 640, 0}.Write(record);
  const uint8_t expected[8] = {0x02, 0x01, 0xFE, 0xFF, 0x80, 0x02, 0x00, 0x00};
  EXPECT_TRUE(std::equal(record, record + 8, expected));
}

TEST_F(WindowTest, OutlineEndsOnReleaseOrEscape) {
  struct Case {
    const char* name;
    std::function<void(fixture::StepHost&)> act;
    uint8_t end;
  } cases[] = {
      {"release", [](auto& s) { s.Move(300, 300).Down().Move(320, 310).Up(); }, 1},
      {"Escape", [](auto& s) { s.Move(300, 300).Down().Move(320, 310).Key(input::kEscape); }, 2},
  };
  for (const auto& c : cases) {
    steps.NextCase();
    Frame before = Frame::Grab();
    uint8_t record[8] = {};
    c.act(steps);
    EXPECT_EQ(ExecView(new DragOutline(10, 20, 100, 50, DragOutline::MoveMode), record), c.end)
        << c.name;
    OutlineRect r = OutlineRect::Read(record);
    // After Escape the record keeps the zeros it was given. MoveWithOutline relies on this to
    // leave a window where it was.
    EXPECT_EQ(r.x, c.end == 1 ? 320 : 0) << c.name;
    EXPECT_EQ(Frame::Grab().Differences(before), 0) << c.name;  // erased when destroyed
    EXPECT_FALSE(steps.ranOut) << c.name;
  }
}

}  // namespace
}  // namespace tk
