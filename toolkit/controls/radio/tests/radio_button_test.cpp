#include "toolkit/controls/radio/radio_button.h"

#include <string>
#include <vector>

#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/radio/colour_button.h"
#include "toolkit/controls/tests/controls_fixture.h"
#include "toolkit/controls/window.h"

namespace tk {
namespace {

using fixture::ControlsTest;
using fixture::Frame;

// A command as it reached the window, with its sender.
struct Posted {
  uint16_t command;
  intptr_t sender;
};

// A window with three radio buttons in a row, as the matching program's tool strip, and
// a panel of its own holding one more, pressed. It notes every command that reaches it.
class ToolWindow : public Window {
 public:
  static constexpr int kCentreY = 60;
  static constexpr int kCentres[3] = {30, 104, 194};

  explicit ToolWindow(std::vector<Posted>* log)
      : Window(100, 100, 360, 120, "OUTILS"), log_(log) {
    const char* labels[3] = {"Lier", "Bouger", "Supprimer"};
    for (int i = 0; i < 3; ++i) {
      radios[i] = new RadioButton(kCentres[i], kCentreY, labels[i]);
      Attach(radios[i]);
    }
    plain = new Button(280, 50, 300, " B ", 0);
    Attach(plain);
    panel = new View(10, 85, 200, 30);
    Attach(panel);
    other = new RadioButton(20, 6, "Autre");
    other->pressed = true;
    panel->AppendChildren(other);
  }
  void OnEvent(Event& e) override {
    Window::OnEvent(e);
    if (e.kind == Command) {
      log_->push_back({e.command().number, intptr_t(e.command().sender)});
      e.Consume();
    }
  }
  // The centre of radio button i on the screen.
  static int ScreenX(int i) { return 100 + kCentres[i]; }
  static int ScreenY() { return 100 + kCentreY; }

  RadioButton* radios[3] = {};
  Button* plain = nullptr;
  View* panel = nullptr;
  RadioButton* other = nullptr;

 private:
  std::vector<Posted>* log_;
};

class RadioButtonTest : public ControlsTest {};

TEST_F(RadioButtonTest, CircleCentredOnTheGivenPointWithTheLabelOnItsRight) {
  struct Case {
    std::string label;
    int width;
  } cases[] = {{"Lier", 54}, {"Supprimer", 94}, {"", 22}};
  for (const auto& c : cases) {
    RadioButton r(111, 441, c.label);
    EXPECT_EQ(r.x, 105) << c.label;
    EXPECT_EQ(r.y, 435);
    EXPECT_EQ(r.width, c.width) << c.label;
    EXPECT_EQ(r.height, 12);
    EXPECT_EQ(r.command, 0);
    EXPECT_EQ(r.hotKey, 0);
    EXPECT_EQ(r.options, CaseInsensitiveKey | ToggleControl);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.cursorShape, &HandCursor);
    EXPECT_FALSE(r.pressed);
    EXPECT_EQ(r.kindTag, "RadioButton");
    EXPECT_EQ(r.label, c.label);
    EXPECT_EQ(r.DataLength(), 1);
  }
}

TEST_F(RadioButtonTest, SunkenRingLabelAndDot) {
  FillScreen(Blue);
  Frame blank = Frame::Grab();
  auto* a = new RadioButton(100, 100, "Lier");
  auto* b = new RadioButton(200, 100, "Bouger");
  InsertView(a);
  InsertView(b);
  Frame off = Frame::Grab();
  int l, t, r, bottom;
  off.Differences(blank, &l, &t, &r, &bottom);
  EXPECT_GE(l, 95);  // nothing outside the two buttons
  EXPECT_GE(t, 95);
  EXPECT_LE(r, 200 - 6 + b->width - 1);
  EXPECT_LE(bottom, 105);
  EXPECT_EQ(off.At(100, 100), White);      // no dot
  EXPECT_EQ(off.At(100 - 5, 100), Black);  // the ring: dark upper-left half
  EXPECT_EQ(off.At(100, 100 - 5), Black);
  EXPECT_EQ(off.At(100 + 5, 100), White);  // lit lower-right half
  EXPECT_EQ(off.At(100, 100 + 5), White);
  EXPECT_GT(off.Count(Black, 94 + 22, 96, 94 + 22 + 31, 103), 0);  // "Lier" at (22, 2)
  EXPECT_EQ(off.Count(Black, 94 + 12, 94, 94 + 21, 105), 0);       // between ring and label

  a->Press();
  Frame on = Frame::Grab();
  EXPECT_EQ(on.Count(Black, 98, 98, 102, 102), on.Count(Black, 94, 94, 106, 106) - off.Count(Black, 94, 94, 106, 106));
  EXPECT_EQ(on.At(100, 100), Black);
  EXPECT_EQ(on.At(100 + 3, 100), White);  // the dot has radius 2
  b->Press();                             // releases a
  Frame moved = Frame::Grab();
  EXPECT_EQ(moved.At(100, 100), White);
  EXPECT_EQ(moved.At(200, 100), Black);
  b->flags &= uint16_t(~Drawn);  // a repaint shows the same
  b->Display();
  EXPECT_EQ(Frame::Grab().Differences(moved), 0);
  // Only the dots changed from the first picture.
  int dl, dt, dr, db;
  moved.Differences(off, &dl, &dt, &dr, &db);
  EXPECT_GE(dl, 196);
  EXPECT_LE(dr, 204);
}

TEST_F(RadioButtonTest, ClicksSelectOneOfTheGroupAndPostToolChanged) {
  struct Case {
    std::vector<int> clicks;  // radio buttons clicked, in order
    std::vector<bool> pressed;
    std::vector<uint16_t> posted;  // per click, by the radio button clicked
  } cases[] = {
      {{0}, {true, false, false}, {ToolChangedCommand}},
      {{0, 1}, {false, true, false}, {ToolChangedCommand, ToolChangedCommand}},
      {{1, 1}, {false, true, false}, {ToolChangedCommand, 0}},  // the pressed one: command 0
      {{2, 0, 2}, {false, false, true}, {ToolChangedCommand, ToolChangedCommand, ToolChangedCommand}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clicks));
    std::vector<Posted> log;
    auto* w = new ToolWindow(&log);
    RadioButton* radios[3] = {w->radios[0], w->radios[1], w->radios[2]};
    RadioButton* other = w->other;
    Button* plain = w->plain;
    plain->pressed = true;
    std::vector<Frame> after;  // the screen after each click
    for (int i : c.clicks) {
      steps.Click(ToolWindow::ScreenX(i), ToolWindow::ScreenY()).Wait(10);
      steps.Then([&] { after.push_back(Frame::Grab()); });
    }
    steps.Then([&] {
      Frame f = Frame::Grab();
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(radios[i]->pressed, c.pressed[i]) << i;
        EXPECT_EQ(f.At(ToolWindow::ScreenX(i), ToolWindow::ScreenY()),
                  c.pressed[i] ? Black : White) << i;
      }
      EXPECT_TRUE(other->pressed);  // another owner, another group
      EXPECT_TRUE(plain->pressed);  // not a radio button
    });
    steps.Key(input::kEscape);
    EXPECT_EQ(ExecView(w), 2);
    EXPECT_FALSE(steps.ranOut);
    // One command a click (a later post replaces the toggle's command 0), none other.
    ASSERT_EQ(log.size(), c.clicks.size());
    ASSERT_EQ(after.size(), c.clicks.size());
    for (size_t k = 1; k < after.size(); ++k) {  // a click on the pressed one shows nothing new
      if (c.clicks[k] == c.clicks[k - 1]) {
        EXPECT_EQ(after[k].Differences(after[k - 1]), 0) << k;
      }
    }
    for (size_t k = 0; k < log.size(); ++k) {
      EXPECT_EQ(log[k].command, c.posted[k]) << k;
      EXPECT_EQ(log[k].sender, intptr_t(radios[c.clicks[k]])) << k;
    }
    steps.NextCase();
  }
}

TEST_F(RadioButtonTest, DataRecordHasOneBytePerRadioButton) {
  std::vector<Posted> log;
  ToolWindow w(&log);
  w.radios[2]->Press();
  // Three radio buttons, the button (nothing), the panel with its radio button.
  ASSERT_EQ(w.DataLength(), 4);
  uint8_t record[4] = {9, 9, 9, 9};
  w.StoreData(record);
  EXPECT_EQ(std::vector<uint8_t>(record, record + 4), (std::vector<uint8_t>{0, 0, 1, 1}));
  w.LoadData(std::vector<uint8_t>{1, 1, 0, 0}.data());  // reads nothing
  EXPECT_FALSE(w.radios[0]->pressed);
  EXPECT_TRUE(w.radios[2]->pressed);
  inputState().pending = Event{};
}

TEST_F(RadioButtonTest, PressFromTheProgramPostsAndReleaseOfTheOnlyOneDoesNothing) {
  std::vector<Posted> log;
  ToolWindow w(&log);
  w.radios[1]->Press();
  Event& pending = inputState().pending;
  EXPECT_TRUE(pending.IsCommand(ToolChangedCommand));
  EXPECT_EQ(pending.command().sender, w.radios[1]);
  pending = Event{};
  w.radios[1]->Release();
  EXPECT_TRUE(w.radios[1]->pressed);
  w.other->Release();  // alone in its group
  EXPECT_TRUE(w.other->pressed);
  w.radios[0]->Release();  // not pressed; another one is
  EXPECT_FALSE(w.radios[0]->pressed);
  EXPECT_EQ(pending.kind, Nothing);
}

TEST_F(RadioButtonTest, NoKeyFiresARadioButton) {
  std::vector<Posted> log;
  auto* w = new ToolWindow(&log);
  InsertView(w);
  for (uint16_t k : {uint16_t('L'), uint16_t('l'), uint16_t(0), uint16_t(input::kEnter)}) {
    Event e = Event::MakeKey(k);
    w->radios[0]->OnEvent(e);
    EXPECT_EQ(e.kind, KeyPress) << k;
  }
  EXPECT_FALSE(w->radios[0]->pressed);
  tk::DestroyView(w);
}

TEST_F(RadioButtonTest, DescriptionCarriesLabelTagAndState) {
  RadioButton r(10, 10, "Bouger");
  r.pressed = true;
  ViewDescription d;
  r.Describe(d);
  EXPECT_EQ(d.caption, "Bouger");
  EXPECT_EQ(d.tag, "RadioButton");
  EXPECT_EQ(d.pressed, 1);
  EXPECT_EQ(r.TypeName(), "RadioButton");
}

TEST_F(RadioButtonTest, ColourButtonHasItsFaceAndEmptiesTheKeysOnItsOwnCommand) {
  FillScreen(Blue);
  auto* owner = new View(0, 0, 640, 480);
  auto* b = new ColourButton(5, 433, 1871, "Vérifier"_cp, input::kEnter, Blue);
  owner->AppendChildren(b);
  InsertView(owner);
  EXPECT_EQ(b->faceColour, Blue);
  EXPECT_EQ(b->width, 8 * 8 + 10);
  EXPECT_EQ(b->height, 18);
  EXPECT_EQ(b->TypeName(), "ColourButton");
  Frame f = Frame::Grab();
  EXPECT_EQ(f.At(5 + 3, 433 + 14), Blue);  // face
  EXPECT_EQ(f.At(5, 433), White);         // raised edge
  struct Case {
    uint16_t command;
    bool emptied;
  } cases[] = {{1871, true}, {1872, false}, {AcceptCommand, false}};
  for (const auto& c : cases) {
    input::keyboard().PushCode('a');
    Event e = Event::MakeCommand(c.command);
    b->OnEvent(e);
    EXPECT_EQ(KeyWaiting(), !c.emptied) << c.command;
    EXPECT_EQ(e.kind, Command) << c.command;  // passed on
    FlushKeys();
  }
  tk::DestroyView(owner);
}

}  // namespace
}  // namespace tk
