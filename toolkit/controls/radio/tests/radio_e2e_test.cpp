// The tool strip's radio buttons and the About box's picture message driven headless by
// scripts, in a real program (radio_demo).
#include <gtest/gtest.h>

#include "toolkit/controls/tests/demo_e2e.h"
#include "toolkit/controls/radio/tests/xgf_sample.h"

namespace {

using demo_e2e::BackdropAt;
using demo_e2e::DumpOf;
using demo_e2e::RunDemo;
using demo_e2e::Shot;
using demo_e2e::WrongAnywhere;
using e2e::TempDir;

// The centres of "Lier", "Bouger" and "Supprimer" on a 640 x 480 screen.
constexpr int kCentreY = 441;
constexpr int kCentres[3] = {111, 185, 275};

// Returns the flags in the order the dump lists the radio buttons, which the callers take to be
// Lier, Bouger, Supprimer. A wrong tag is reported but does not stop the collection.
std::vector<int> PressedOf(const e2e::Dump& dump) {
  std::vector<int> pressed;
  for (const auto* r : dump.All("RadioButton")) {
    EXPECT_EQ(r->tag, "RadioButton");
    pressed.push_back(r->pressed);
  }
  return pressed;
}

// The labels take clicks too: Supprimer covers x 269 to 362, so 300 hits it, and Bouger covers 179
// to 248, so 215 does.
TEST(RadioEndToEnd, ToolStripSelectsOneToolAtATime) {
  TempDir dir;
  auto d = RunDemo(RADIO_DEMO, dir,
                   "dump start.json\n"
                   "click 111 441\nwait 10\n"  // Lier
                   "click 111 441\nwait 10\n"  // Lier again: nothing
                   "dump lier.json\n"
                   "click 300 441\nwait 10\n"  // on the label of Supprimer
                   "click 215 441\nwait 10\n"  // on the label of Bouger
                   "screenshot tools.png\ndump tools.json\n"
                   "key Enter\nkey Alt-X\n",
                   {"trialien", "tools"});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  // Five lines for six events. The first tool=1 comes from the demo pressing Bouger as it starts,
  // before the script clicks anything. The second click on Lier posts command 0 and says nothing,
  // and Enter is the key of "Vérifier".
  EXPECT_EQ(d.said, (std::vector<std::string>{"tool=1", "tool=0", "tool=3", "tool=1",
                                              "verify=1"}));
  auto start = DumpOf(dir, "start.json");
  auto radios = start.All("RadioButton");
  ASSERT_EQ(radios.size(), 3u);
  const char* labels[3] = {"Lier", "Bouger", "Supprimer"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(radios[i]->caption, labels[i]);
    // A radio button is built from the centre of its circle, but the dump gives its top left
    // corner, six pixels less each way: 111 becomes 105 and 441 becomes 435.
    EXPECT_EQ(radios[i]->x, kCentres[i] - 6);
    EXPECT_EQ(radios[i]->y, kCentreY - 6);
    EXPECT_EQ(radios[i]->h, 12);
  }
  EXPECT_EQ(PressedOf(start), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(PressedOf(DumpOf(dir, "lier.json")), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(PressedOf(DumpOf(dir, "tools.json")), (std::vector<int>{0, 1, 0}));
  const auto* verify = start.Find("ColourButton", "Vérifier");
  ASSERT_NE(verify, nullptr);
  EXPECT_EQ(verify->x, 5);
  EXPECT_EQ(verify->y, 480 - 47);

  auto tools = Shot(dir, "tools.png");
  for (int i = 0; i < 3; ++i)  // exactly one dot
    EXPECT_EQ(tools.At(kCentres[i], kCentreY), i == 1 ? 0 : 15) << labels[i];
  EXPECT_EQ(tools.At(5 + 3, 433 + 14), 1);  // the blue face of "Vérifier"
}

class AboutEndToEnd : public ::testing::Test {
 protected:
  static constexpr int kW = 40, kH = 60;
  // Holds a backslash and an r, not the character 13. The demo turns the pair into 13 before
  // showing the text, and that is where the three lines split.
  const std::string text = "  Pour Tavelune\\r  TRIALIEN 2.0\\r  1/2/2024";
  const std::vector<std::string> lines{"  Pour Tavelune", "  TRIALIEN 2.0", "  1/2/2024"};
  TempDir dir;
};

TEST_F(AboutEndToEnd, PictureMessageShowsThePictureAndTheBubbleAndRestoresTheScreen) {
  dir.Write("ZIBELOT.XGF", xgf_sample::FigureBlock(kW, kH));  // found whatever the case
  auto d = RunDemo(RADIO_DEMO, dir,
                   "screenshot open.png\ndump open.json\nkey Esc\nclick 630 10 right\n"
                   "dump still.json\nkey Enter\nscreenshot closed.png\nkey Alt-X\n",
                   {"trialien", "about", "Zibelot.xgf", text});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  auto open = DumpOf(dir, "open.json");
  const auto* message = open.Find("PictureMessage");
  ASSERT_NE(message, nullptr);
  // The longest line, "  Pour Tavelune", has 15 characters, so the bubble is 150 wide and 80 high.
  // With the 40 x 60 picture the whole message is 190 x 110.
  const int bubbleW = 30 + 8 * 15, bubbleH = 16 * 5;
  EXPECT_EQ(message->x, 0);
  EXPECT_EQ(message->y, 480 - 232);
  EXPECT_EQ(message->w, kW + bubbleW);
  EXPECT_EQ(message->h, kH / 2 + bubbleH);
  const auto* bubble = open.Find("SpeechBubble");
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->lines, lines);
  EXPECT_EQ(bubble->x, kW);
  const auto* ok = open.Find("ColourButton", "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->x, kW + bubbleW - 30);
  EXPECT_EQ(ok->y, 248 + bubbleH - 30);

  auto shot = Shot(dir, "open.png");
  // The picture stands at the bottom of the message, one row short of its end: the message covers
  // rows 248 to 357 and the picture rows 297 to 356.
  const int top = 248 + message->h - kH - 1;
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t c = xgf_sample::Figure(x, y, kW, kH);
      // White in the file is see-through, so at those pixels the backdrop's own colour is
      // expected. Mismatches are summed so that a failure gives one number, not up to 2400
      // messages.
      wrong += shot.At(x, top + y) != (c == 15 ? BackdropAt(x, top + y) : c);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(demo_e2e::WrongOutside(shot, 0, 248, message->w - 1, 248 + message->h - 1), 0);

  // This dump also follows a right click at (630, 10), beside the message, so neither that nor
  // Escape may close it. Enter does, before the last screenshot.
  EXPECT_NE(DumpOf(dir, "still.json").Find("PictureMessage"), nullptr);  // Escape: still open
  EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
}

// Each test gets its own fixture object and so its own dir. Nothing writes the picture here, and
// the same text must come up, split into the same lines.
TEST_F(AboutEndToEnd, WithoutThePictureFileTheTextIsShownInAMessageBox) {
  auto d = RunDemo(RADIO_DEMO, dir,
                   "dump open.json\nkey Enter\nscreenshot closed.png\nkey Alt-X\n",
                   {"trialien", "about", "Zibelot.xgf", text});
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  auto open = DumpOf(dir, "open.json");
  EXPECT_EQ(open.Find("PictureMessage"), nullptr);
  const auto* box = open.Find("InfoBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->lines, lines);
  EXPECT_EQ(WrongAnywhere(Shot(dir, "closed.png")), 0);
}

}  // namespace
