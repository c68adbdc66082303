#include "toolkit/controls/button.h"


#include "platform/input/keys.h"
#include "toolkit/controls/tests/controls_fixture.h"
#include "toolkit/controls/window.h"

namespace tk {
namespace {

using fixture::ControlsTest;
using fixture::Frame;

// What reached a Recorder, kept beyond its life (ExecView destroys it).
struct Log {
  // The three lists grow together, one entry a command, so the same index in each speaks of the
  // same command.
  std::vector<uint16_t> commands;
  std::vector<bool> pressedThen;  // the watched button's state as each command arrived
  std::vector<uint32_t> ticksThen;
};

// A window that notes every command of 100 and above that reaches it; Escape closes it.
class Recorder : public Window {
 public:
  explicit Recorder(Log* log) : Window(100, 100, 300, 120, "TEST"), log_(log) {}
  void OnEvent(Event& e) override {
    Window::OnEvent(e);
    if (e.kind == Command && e.command().number >= 100) {
      log_->commands.push_back(e.command().number);
      log_->pressedThen.push_back(watched && watched->pressed);
      log_->ticksThen.push_back(BiosTicks());
      e.Consume();
    }
  }
  // The button at (20, 40) in the window: screen (120, 140).
  Button* Add(Button* b) {
    Attach(b);
    watched = b;
    return b;
  }
  Button* watched = nullptr;

 private:
  Log* log_;
};

class ButtonTest : public ControlsTest {
 protected:
  // Runs the window through the steps given so far, then Escape.
  void Run(Recorder* w) {
    // Escape must be queued last, as it ends the modal loop. After ExecView returns, w and its
    // buttons are gone and must not be touched.
    steps.Key(input::kEscape);
    EXPECT_EQ(ExecView(w), 2);
    EXPECT_FALSE(steps.ranOut);
  }
  Log log;
};

TEST_F(ButtonTest, SizeFollowsTheCaptionCutTo40) {
  struct Case {
    std::string caption;
    int width;
  } cases[] = {{"   OK   ", 74}, {" Annule ", 74}, {"  OUI  ", 66}, {"  NON  ", 66},
               {std::string(45, 'x'), 330}, {"", 10}};
  for (const auto& c : cases) {
    Button b(3, 4, 100, c.caption, 'X');
    EXPECT_EQ(b.width, c.width) << c.caption;
    EXPECT_EQ(b.height, 18);
    EXPECT_EQ(b.caption.size(), std::min<size_t>(c.caption.size(), 40));
    EXPECT_EQ(b.flags, 0);
    EXPECT_EQ(b.options, CaseInsensitiveKey | LongKeyPress);
    EXPECT_EQ(b.cursorShape, &HandCursor);
    EXPECT_FALSE(b.pressed);
  }
}

TEST_F(ButtonTest, FaceOnceThenOnlyTheEdgeFollowsThePress) {
  FillScreen(Blue);  // so that black edges show
  Frame before = Frame::Grab();
  View* owner = new View(50, 60, 200, 100);
  auto* b = new Button(10, 20, 100, "AB", 'A');  // 26 x 18 at screen (60, 80)
  owner->AppendChildren(b);
  InsertView(owner);
  Frame shown = Frame::Grab();
  int l, t, r, btm;
  shown.Differences(before, &l, &t, &r, &btm);
  EXPECT_EQ(l, 60);
  EXPECT_EQ(t, 80);
  // The bounds are inclusive, so 26 pixels from 60 end at 85, and 18 from 80 end at 97.
  EXPECT_EQ(r, 85);
  EXPECT_EQ(btm, 97);
  EXPECT_EQ(shown.At(60, 80), White);      // raised: lit outer edge
  EXPECT_EQ(shown.At(85, 97), Black);      // dark outer edge
  EXPECT_EQ(shown.At(84, 96), DarkGrey);   // shaded inner edge
  EXPECT_EQ(shown.At(62, 82), LightGrey);  // face
  EXPECT_GT(shown.Count(Black, 65, 85, 80, 92), 0);  // caption at (5, 5)
  EXPECT_EQ(shown.Count(Black, 62, 82, 64, 95), 0);  // nothing left of it

  // A mark on the face survives the press: only the edge is redrawn.
  graph::PutPixel(63, 83, Red);
  b->Press();
  Frame pressed = Frame::Grab();
  EXPECT_EQ(pressed.At(63, 83), Red);
  EXPECT_EQ(pressed.At(60, 80), DarkGrey);
  EXPECT_EQ(pressed.At(61, 81), Black);
  EXPECT_EQ(pressed.At(85, 97), White);
  // Every pixel of the four edges changes colour (40 + 37 + 39 + 43 of a 26 x 18 bevel),
  // and the mark is there.
  EXPECT_EQ(pressed.Differences(shown), 159 + 1);
  b->Release();
  Frame released = Frame::Grab();
  EXPECT_EQ(released.At(60, 80), White);
  EXPECT_EQ(released.Differences(shown), 1);  // the mark
}

TEST_F(ButtonTest, MouseFiresOnReleaseOverTheButtonOnly) {
  struct Case {
    const char* name;
    int releaseX;
    std::vector<uint16_t> commands;
  } cases[] = {{"released over it", 150, {100}}, {"dragged off", 300, {}}};
  // The button spans x 120 to 161 on the screen, so 150 is over it and 300 is off it.
  for (const auto& c : cases) {
    steps.NextCase();
    log = {};
    auto* w = new Recorder(&log);
    Button* b = w->Add(new Button(20, 40, 100, " Go ", 0));
    steps.Move(130, 145).Down().Move(c.releaseX, 145);
    // Dragging off does not raise the button, so this holds in both cases; only letting go raises
    // it. The lambdas may capture locals by reference because they run inside Run, before this
    // pass of the loop ends.
    steps.Then([&] { EXPECT_TRUE(b->pressed) << c.name; });  // held: still pressed in
    steps.Up().Then([&] { EXPECT_FALSE(b->pressed) << c.name; });
    Run(w);
    EXPECT_EQ(log.commands, c.commands) << c.name;
    // Posted at the release: the button is already up when the command arrives.
    for (bool p : log.pressedThen) EXPECT_FALSE(p) << c.name;
  }
}

TEST_F(ButtonTest, HotKeyFiresInAnyCaseAndShowsThePressForItsTicks) {
  struct Case {
    uint16_t options;
    uint16_t key;
    bool fires;
    // LongKeyPress doubles the time from 2 ticks to 4. Without CaseInsensitiveKey, 'b' does not
    // match the hot key 'B'.
    uint32_t ticks;  // how long the press is shown
  } cases[] = {
      {CaseInsensitiveKey | LongKeyPress, 'b', true, 4},
      {CaseInsensitiveKey | LongKeyPress, 'B', true, 4},
      {CaseInsensitiveKey, 'b', true, 2},
      {0, 'b', false, 0},
      {0, 'B', true, 2},
      {CaseInsensitiveKey, 'c', false, 0},
  };
  for (const auto& c : cases) {
    steps.NextCase();
    log = {};
    auto* w = new Recorder(&log);
    Button* b = w->Add(new Button(20, 40, 100, " Bouton ", 'B'));
    b->options = c.options;
    int pressedTicks = 0, releasedTicks = 0;
    // Each tick waited adds to one counter or the other, by the button's state then. The button
    // must stay down for the whole wait, so releasedTicks has to end at 0.
    steps.onWaitTick = [&] { ++(b->pressed ? pressedTicks : releasedTicks); };
    uint32_t start = 0;
    steps.Then([&] { start = BiosTicks(); }).Key(c.key);
    Run(w);
    // The hook refers to b, already destroyed, and to locals of this pass, so it has to go before
    // anything waits again.
    steps.onWaitTick = nullptr;
    SCOPED_TRACE(::testing::Message() << "options " << c.options << " key " << char(c.key));
    // Must stop the test on failure, since index 0 of the log is read below.
    ASSERT_EQ(log.commands.size(), c.fires ? 1u : 0u);
    EXPECT_EQ(pressedTicks, int(c.ticks));
    EXPECT_EQ(releasedTicks, 0);
    if (c.fires) {
      EXPECT_EQ(log.ticksThen[0] - start, c.ticks);
      EXPECT_FALSE(log.pressedThen[0]);  // released before the command is handled
    }
  }
}

TEST_F(ButtonTest, HotKeyIsLeftAloneWhileTheOwnerIsNotInTheActiveChain) {
  auto* owner = new Window(10, 10, 200, 100, "A");
  auto* b = new Button(20, 40, 100, " Bouton ", 'B');
  owner->Attach(b);
  InsertView(owner);
  owner->Deactivate();
  Event e = Event::MakeKey('B');
  b->OnEvent(e);
  EXPECT_EQ(e.kind, KeyPress);
  EXPECT_EQ(inputState().pending.kind, Nothing);
  EXPECT_FALSE(b->pressed);

  owner->Activate();
  // The same event serves again, because the inactive owner's button left it unconsumed. Now the
  // key is used up and the command waits in pending, as no loop runs to deliver it.
  b->OnEvent(e);
  EXPECT_EQ(e.kind, Nothing);
  EXPECT_TRUE(inputState().pending.IsCommand(100));
}

// A toggle has already flipped when its command arrives, so pressedThen shows the new state: two
// clicks give true, then false. A plain button would show false each time.
TEST_F(ButtonTest, ToggleFlipsAndPostsOnEveryClickOrKey) {
  struct Case {
    const char* name;
    std::function<void(fixture::StepHost&)> act;
    std::vector<bool> pressedThen;
    bool pressedAtEnd;
  } cases[] = {
      {"two clicks", [](auto& s) { s.Click(130, 145).Wait(5).Click(130, 145); }, {true, false},
       false},
      {"one click", [](auto& s) { s.Click(130, 145); }, {true}, true},
      {"hot key", [](auto& s) { s.Key('t'); }, {true}, true},
      {"hot key twice", [](auto& s) { s.Key('t').Key('T'); }, {true, false}, false},
      {"click beside", [](auto& s) { s.Click(300, 145); }, {}, false},
  };
  for (const auto& c : cases) {
    steps.NextCase();
    log = {};
    auto* w = new Recorder(&log);
    Button* b = w->Add(new Button(20, 40, 100, " Bascule ", 'T'));
    b->options = CaseInsensitiveKey | ToggleControl;
    bool pressedAtEnd = false;
    c.act(steps);
    // Read in a step ahead of the Escape that Run adds, while the button still exists.
    steps.Then([&] { pressedAtEnd = b->pressed; });
    Run(w);
    EXPECT_EQ(log.pressedThen, c.pressedThen) << c.name;
    EXPECT_EQ(pressedAtEnd, c.pressedAtEnd) << c.name;
  }
}

TEST_F(ButtonTest, RepeatingPostsOnEveryHeldPollInsideAndNotOnRelease) {
  struct Case {
    const char* name;
    bool moveOff;
    size_t commands;
  } cases[] = {{"held over it", false, 5}, {"held beside it", true, 0}};
  for (const auto& c : cases) {
    steps.NextCase();
    log = {};
    auto* w = new Recorder(&log);
    Button* b = w->Add(new Button(20, 40, 100, " + ", 0));
    b->options = RepeatingControl;
    steps.Move(130, 145).Down();
    if (c.moveOff) steps.Move(300, 145);
    // Five polls with the mouse held give five commands. A sixth would mean the press or the
    // release posts as well.
    steps.Idle(5).Up();
    steps.Then([&] { EXPECT_FALSE(b->pressed) << c.name; });
    Run(w);
    EXPECT_EQ(log.commands.size(), c.commands) << c.name;
  }
}

TEST_F(ButtonTest, OwnCommandEmptiesTheKeyboardWhenTheOptionAsks) {
  struct Case {
    bool dropKeys;
    uint16_t command;
    bool emptied;
  } cases[] = {{true, 100, true},
               {true, 101, false},
               {false, 100, false}};
  for (const auto& c : cases) {
    SetAppOptions({.dropKeysAfterCommand = c.dropKeys});
    auto* owner = new Window(10, 10, 200, 100, "A");
    auto* b = new Button(20, 40, 100, " Bouton ", 'B');
    owner->Attach(b);
    InsertView(owner);
    input::keyboard().PushCode('x');
    Event e = Event::MakeCommand(c.command);
    b->OnEvent(e);
    EXPECT_EQ(e.kind, Command);  // passed on
    EXPECT_EQ(input::keyboard().empty(), c.emptied) << c.command;
    input::keyboard().Clear();
    tk::DestroyView(owner);
  }
}

}  // namespace
}  // namespace tk
