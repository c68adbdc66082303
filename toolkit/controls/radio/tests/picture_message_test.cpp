#include "toolkit/controls/radio/picture_message.h"

#include <string>
#include <vector>

#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "tests/support/e2e.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/controls/radio/colour_button.h"
#include "toolkit/controls/radio/speech_bubble.h"
#include "toolkit/controls/radio/tests/xgf_sample.h"
#include "toolkit/controls/tests/controls_fixture.h"

namespace tk {
namespace {

using fixture::Backdrop;
using fixture::ControlsTest;
using fixture::Frame;

constexpr int kPictureW = 40, kPictureH = 60;

class PictureMessageTest : public ControlsTest {
 protected:
  PictureMessageTest() { dir.Write("logo.xgf", xgf_sample::FigureBlock(kPictureW, kPictureH)); }
  std::string Logo() const { return (dir / "logo.xgf").string(); }
  // The last child of the application, which is where the tests find the box being run; null when
  // there are no children.
  static View* Top() {
    View* v = application->firstChild;
    while (v && v->next) v = v->next;
    return v;
  }
  // The caller deletes the list, after the views that point to it have been destroyed.
  static StringList* Lines(const std::vector<std::string>& texts) {
    auto* lines = new StringList(10, 10);
    for (const auto& t : texts) lines->AddText(t);
    return lines;
  }

  e2e::TempDir dir;
};

TEST_F(PictureMessageTest, BubbleIsSizedToItsLines) {
  struct Case {
    std::vector<std::string> lines;
    int width, height;
  } cases[] = {
      {{"abc"}, 30 + 24, 48},
      {{"Un", "Deux", "Trois"}, 30 + 40, 80},
      {{"", "x", "longue ligne ici"}, 30 + 128, 80},
      {{}, 31, 32},  // no line: at least one pixel of text width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    StringList* lines = Lines(c.lines);
    SpeechBubble bubble(7, 9, lines);
    EXPECT_EQ(bubble.x, 7);
    EXPECT_EQ(bubble.y, 9);
    EXPECT_EQ(bubble.width, c.width);
    EXPECT_EQ(bubble.height, c.height);
    ViewDescription d;
    bubble.Describe(d);
    EXPECT_EQ(d.lines, c.lines);
    bubble.DestroyChildren();
    delete lines;
  }
  SpeechBubble none(0, 0, nullptr);
  EXPECT_EQ(none.width, 31);
  EXPECT_EQ(none.height, 32);
}

TEST_F(PictureMessageTest, BubbleIsABoxWithATailAndLeavesTheRestOfItsRectangle) {
  FillScreen(Blue);
  StringList* lines = Lines({"Bonjour", "Au revoir"});
  auto* bubble = new SpeechBubble(100, 100, lines);
  InsertView(bubble);
  const int w = bubble->width, h = bubble->height;  // 102 x 64
  Frame f = Frame::Grab();
  auto at = [&](int x, int y) { return f.At(100 + x, 100 + y); };
  EXPECT_EQ(at(20, 0), Black);  // the box's edge
  EXPECT_EQ(at(w - 1, h - 10), Black);
  EXPECT_EQ(at(21, 1), White);  // its inside
  EXPECT_EQ(at(w - 2, h - 11), White);
  EXPECT_EQ(at(0, h - 1), Black);  // the tail's tip
  // Its black edges towards (20, h - 20) and (30, h - 10), over the white lines.
  EXPECT_GT(f.Count(Black, 110, 100 + h - 12, 110, 100 + h - 9), 0);
  EXPECT_GT(f.Count(Black, 120, 100 + h - 8, 120, 100 + h - 6), 0);
  EXPECT_EQ(at(12, h - 8), White);  // inside the tail
  // Outside the box and the tail the screen stays.
  EXPECT_EQ(at(0, 0), Blue);
  EXPECT_EQ(at(19, 10), Blue);
  EXPECT_EQ(at(w - 1, h - 1), Blue);
  EXPECT_EQ(at(40, h - 5), Blue);
  // Line i at (25, 16 i - 11), in black.
  for (int i = 1; i <= 2; ++i)
    EXPECT_GT(f.Count(Black, 100 + 25, 100 + 16 * i - 11, 100 + 25 + 55, 100 + 16 * i - 4), 0)
        << i;
  EXPECT_EQ(f.Count(Black, 100 + 25, 100 + 42, 100 + w - 2, 100 + h - 11), 0);
  tk::DestroyView(bubble);
  delete lines;
}

TEST_F(PictureMessageTest, LayoutOfPictureBubbleAndOk) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"Un\rDeux\rTrois", {"Un", "Deux", "Trois"}},
      {"Un\rDeux\rTrois\r", {"Un", "Deux", "Trois"}},  // a final return adds no line
      {"Un\r\rTrois", {"Un", "", "Trois"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    PictureMessage m(0, 248, c.text, Logo());
    EXPECT_TRUE(m.StatusOk());
    ASSERT_NE(m.ownLines, nullptr);
    EXPECT_EQ(m.lines, m.ownLines.get());
    ASSERT_NE(m.bubble, nullptr);
    ASSERT_NE(m.okButton, nullptr);
    EXPECT_EQ(m.firstChild, m.bubble);
    EXPECT_EQ(m.bubble->next, m.okButton);
    EXPECT_EQ(m.bubble->x, kPictureW);
    EXPECT_EQ(m.bubble->y, 0);
    EXPECT_EQ(m.bubble->width, 70);
    EXPECT_EQ(m.bubble->height, 80);
    EXPECT_EQ(m.width, kPictureW + 70);
    EXPECT_EQ(m.height, kPictureH / 2 + 80);
    EXPECT_EQ(m.okButton->x, kPictureW + 70 - 30);
    EXPECT_EQ(m.okButton->y, 80 - 30);
    EXPECT_EQ(m.okButton->caption, "OK");
    EXPECT_EQ(m.okButton->command, AcceptCommand);
    EXPECT_EQ(m.okButton->hotKey, input::kEnter);
    EXPECT_EQ(m.okButton->faceColour, White);
    ViewDescription d;
    m.bubble->Describe(d);
    EXPECT_EQ(d.lines, c.lines);
  }
}

TEST_F(PictureMessageTest, GivenLinesAreShownAndNotOwned) {
  StringList* lines = Lines({"abc", "de"});
  {
    PictureMessage m(10, 10, lines, Logo());
    EXPECT_TRUE(m.StatusOk());
    EXPECT_EQ(m.lines, lines);
    EXPECT_EQ(m.ownLines, nullptr);
    EXPECT_EQ(m.bubble->height, 64);
  }
  EXPECT_EQ(lines->Count(), 2);

  // Shown and closed, it puts back the screen it covered, as one made from a text does.
  PaintBackdrop();
  Frame before = Frame::Grab();
  auto* shown = new PictureMessage(10, 10, lines, Logo());
  InsertView(shown);
  EXPECT_GT(Frame::Grab().Differences(before), 0);
  tk::DestroyView(shown);
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
  delete lines;
}

TEST_F(PictureMessageTest, PictureIsDrawnOnceWithWhiteTransparentAndTheScreenComesBack) {
  PaintBackdrop();
  Frame before = Frame::Grab();
  // Compared again at the end, so that a picture, background or line list left unreleased shows up
  // as a difference.
  size_t inUse = BytesInUse();
  const int x = 0, y = 479 - 232;  // where the About box sits
  // The same sum as in PaintFace: the message is 30 + 80 = 110 high, so the picture's top is at
  // 247 + 110 - 60 - 1 = 296.
  const int height = kPictureH / 2 + 80, top = y + height - kPictureH - 1;
  int checks = 0;
  // Runs while ShowPictureMessage below is waiting for input, when the message has already been
  // painted.
  steps.Then([&] {
    auto* m = dynamic_cast<PictureMessage*>(Top());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->picture, nullptr);  // released once drawn
    Frame f = Frame::Grab();
    int wrong = 0;
    for (int py = 0; py < kPictureH; ++py)
      for (int px = 0; px < kPictureW; ++px) {
        uint8_t c = xgf_sample::Figure(px, py, kPictureW, kPictureH);
        // White pixels of the figure are transparent, so the backdrop's colour is expected there.
        uint8_t expected = c == White ? Backdrop::ColourAt(x + px, top + py) : c;
        wrong += f.At(x + px, top + py) != expected;
      }
    EXPECT_EQ(wrong, 0);
    // The message covers its rectangle only.
    int l, t, r, b;
    f.Differences(before, &l, &t, &r, &b);
    EXPECT_GE(l, x);
    EXPECT_GE(t, y);
    EXPECT_LE(r, x + m->width - 1);
    EXPECT_LE(b, y + m->height - 1);
    // A repaint shows no picture again: only the bubble and the button.
    m->flags &= uint16_t(~Drawn);
    // With Drawn cleared the face is painted again, but PaintFace returns at once because the
    // picture is gone. The pixels drawn the first time stay, so the frame must not change.
    m->Display();
    EXPECT_EQ(Frame::Grab().Differences(f), 0);
    ++checks;
  });
  steps.Key(input::kEscape).Click(630, 10, true);  // neither closes it
  steps.Then([&] {
    EXPECT_NE(dynamic_cast<PictureMessage*>(Top()), nullptr);
    ++checks;
  });
  steps.Key(input::kEnter);
  ShowPictureMessage(x, y, "  Pour Tavelune\r  TRIALIEN 2.0\r  1/2/2024", Logo());
  // A failed ASSERT leaves only its own step, so the count shows that both steps ran to their end.
  EXPECT_EQ(checks, 2);
  EXPECT_FALSE(steps.ranOut);
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
  EXPECT_EQ(BytesInUse(), inUse);
}

TEST_F(PictureMessageTest, OkButtonCloses) {
  PaintBackdrop();
  Frame before = Frame::Grab();
  // The button of a three-line message at (100, 100): (100 + 40 + 70 - 30, 100 + 50).
  steps.Click(100 + 80 + 10, 100 + 50 + 8);
  ShowPictureMessage(100, 100, "Un\rDeux\rTrois", Logo());
  EXPECT_FALSE(steps.ranOut);
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
}

TEST_F(PictureMessageTest, WithoutItsPictureTheTextIsShownInAMessageBox) {
  dir.Write("short.xgf", std::string(3, '\0'));  // not even one block
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"missing file", (dir / "absent.xgf").string()},
      {"no complete block", (dir / "short.xgf").string()},
  };
  PaintBackdrop();
  Frame before = Frame::Grab();
  const std::string text = "  Pour Tavelune\r  TRIALIEN 2.0";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool shown = false;
    steps.Then([&] {
      auto* box = dynamic_cast<InfoBox*>(Top());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->message, text);
      // Reached only when the box found is an InfoBox, so the check after the call also catches a
      // step that stopped early or never ran.
      shown = true;
    });
    steps.Key(input::kEnter);
    ShowPictureMessage(0, 247, text, c.file);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(steps.ranOut);
    EXPECT_EQ(Frame::Grab().Differences(before), 0);
    steps.NextCase();
  }
}

TEST_F(PictureMessageTest, StatusTellsWhyThePictureCannotBeShown) {
  dir.Write("short.xgf", std::string(3, '\0'));
  struct Case {
    std::string file;
    uint8_t status;
  } cases[] = {
      {"absent.xgf", 2},  // the file cannot be opened
      {"short.xgf", 3},   // its format is wrong
      {"logo.xgf", 0},
  };
  for (const auto& c : cases) {
    PictureMessage m(0, 0, "abc", (dir / c.file).string());
    EXPECT_EQ(m.status, c.status) << c.file;
  }
  SetMemoryBudget(BytesInUse() + sizeof(PictureMessage));
  auto* m = new PictureMessage(0, 0, "abc", Logo());
  SetMemoryBudget(std::nullopt);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->status, kStatusNoMemory);
  tk::DestroyView(m);
}

}  // namespace
}  // namespace tk
