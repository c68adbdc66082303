#include "toolkit/system/events.h"

#include <gtest/gtest.h>

#include "platform/host/virtual_host.h"
#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"
#include "toolkit/system/app_options.h"

namespace tk {
namespace {

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Install(&clock);
    input::keyboard().Clear();
    input::mouse().SetPresent(true);
    input::mouse().HostButtons(0);
    MouseReset();
    inputState().pending = Event{};
    input::mouse().HostMove(100, 100);
    Drain();
  }
  void TearDown() override {
    host::Install(nullptr);
    SetAppOptions({});
  }
  // Polls until nothing more comes, so the derivation starts from a known state.
  void Drain() {
    Event e;
    do ReadEvent(e); while (e.kind != Nothing && e.kind != ButtonHeld);
  }
  Event Next() {
    Event e;
    ReadEvent(e);
    return e;
  }

  host::VirtualHost clock;
};

TEST_F(EventsTest, PendingEventComesFirstAndOnce) {
  input::keyboard().PushCode('a');
  // Set after the key was pushed, yet read first: the pending slot goes before the keyboard.
  SetPendingEvent(Event::MakeCommand(77));
  Event e = Next();
  EXPECT_TRUE(e.IsCommand(77));
  e = Next();
  EXPECT_TRUE(e.IsKey('a'));
  EXPECT_EQ(Next().kind, Nothing);
}

TEST_F(EventsTest, LaterPendingEventReplacesEarlier) {
  SetPendingEvent(Event::MakeCommand(5));
  // There is a single slot, so command 5 is lost, not delayed.
  SetPendingEvent(Event::MakeCommand(6));
  EXPECT_TRUE(Next().IsCommand(6));
  EXPECT_EQ(Next().kind, Nothing);
}

struct DragCase {
  const char* name;
  uint8_t buttons;
  bool rightDrag;  // the option
  uint16_t expected;
};

TEST_F(EventsTest, MoveKindDependsOnButtonsHeld) {
  const DragCase cases[] = {
      {"no button", 0, true, MouseMove},
      {"left only", 1, true, LeftDrag},
      {"right only", 2, true, RightDrag},
      {"right only, without right drags", 2, false, MouseMove},
      {"left only, without right drags", 1, false, LeftDrag},
      {"both", 3, true, MouseMove},
  };
  int x = 100;
  for (const auto& c : cases) {
    SetAppOptions({.rightDrag = c.rightDrag});
    input::mouse().HostButtons(c.buttons);
    clock.Advance(10);
    Drain();
    input::mouse().HostMove(++x, 100);
    EXPECT_EQ(Next().kind, c.expected) << c.name;
    input::mouse().HostButtons(0);
    Drain();
  }
}

TEST_F(EventsTest, DoubleClickNeedsLessThanFiveTicks) {
  struct Case {
    uint32_t gap;
    // Gaps 4 and 5 lie on either side of the limit; the gap runs from press to press, as the clock
    // stands still during the release.
    uint16_t second;
  } cases[] = {{0, DoubleClick}, {4, DoubleClick}, {5, LeftDown}, {9, LeftDown}};
  for (const auto& c : cases) {
    // Keeps the first press of a case at least 5 ticks from the last press of the case before, so
    // it reads as LeftDown.
    clock.Advance(100);
    input::mouse().HostButtons(1);
    EXPECT_EQ(Next().kind, LeftDown) << "gap " << c.gap;
    input::mouse().HostButtons(0);
    EXPECT_EQ(Next().kind, LeftUp);
    clock.Advance(c.gap);
    input::mouse().HostButtons(1);
    EXPECT_EQ(Next().kind, c.second) << "gap " << c.gap;
    input::mouse().HostButtons(0);
    Next();
  }
}

TEST_F(EventsTest, PressesAcrossMidnightAreNoDoubleClick) {
  clock.ticks = TicksPerDay - 1;
  input::mouse().HostButtons(1);
  EXPECT_EQ(Next().kind, LeftDown);
  input::mouse().HostButtons(0);
  Next();
  clock.Advance(2);  // now 1 tick after midnight
  input::mouse().HostButtons(1);
  EXPECT_EQ(Next().kind, LeftDown);
}

TEST_F(EventsTest, MoveAndPressInOnePollGivePressOnly) {
  clock.Advance(50);
  input::mouse().HostMove(200, 150);
  input::mouse().HostButtons(1);
  Event e = Next();
  EXPECT_EQ(e.kind, LeftDown);
  EXPECT_EQ(e.mouse().x, 200);
  EXPECT_EQ(e.mouse().y, 150);
  EXPECT_EQ(e.mouse().leftButton, 1);
  // The move was absorbed: the next poll has nothing new, the button is still held.
  EXPECT_EQ(Next().kind, ButtonHeld);
}

TEST_F(EventsTest, HeldButtonGivesButtonHeldOnEveryEmptyPoll) {
  clock.Advance(50);
  input::mouse().HostButtons(2);
  EXPECT_EQ(Next().kind, RightDown);
  for (int i = 0; i < 3; ++i) {
    Event e = Next();
    EXPECT_EQ(e.kind, ButtonHeld);
    EXPECT_EQ(e.mouse().rightButton, 1);
    EXPECT_EQ(e.mouse().x, 100);
  }
  input::mouse().HostButtons(0);
  EXPECT_EQ(Next().kind, RightUp);
  EXPECT_EQ(Next().kind, Nothing);
}

TEST_F(EventsTest, KeyCodes) {
  input::keyboard().Push(uint16_t(59 << 8));        // F1: character 0, scan 59
  input::keyboard().Push(uint16_t((28 << 8) | 13));  // Enter: the character wins
  // 256 + 59 = 315.
  EXPECT_TRUE(Next().IsKey(315));
  EXPECT_TRUE(Next().IsKey(13));
}

TEST_F(EventsTest, FlushKeysEmptiesTheBuffer) {
  input::keyboard().PushCode('x');
  input::keyboard().PushCode(339);
  FlushKeys();
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(EventsTest, WithoutMouseOnlyKeysCome) {
  input::mouse().SetPresent(false);
  // The presence of the mouse is read only here, so SetPresent alone would not stop the polling.
  MouseReset();
  input::mouse().HostMove(5, 5);
  input::keyboard().PushCode('k');
  EXPECT_TRUE(Next().IsKey('k'));
  EXPECT_EQ(Next().kind, Nothing);
}

// Counts the ticks a wait lets pass.
class CountingClock : public host::VirtualHost {
 public:
  void WaitTick() override {
    ++waited;
    // The base class must still move the clock on, or WaitTicks would never return.
    VirtualHost::WaitTick();
  }
  int waited = 0;
};

TEST_F(EventsTest, WaitTicksAcrossMidnight) {
  struct Case {
    uint32_t start;
    // The first three cases pass midnight and end at ticks 1, 0 and 7; the last stays within one
    // day.
    uint16_t n;
  } cases[] = {{TicksPerDay - 1, 2}, {TicksPerDay - 1, 1}, {TicksPerDay - 3, 10}, {0, 3}};
  for (const auto& c : cases) {
    CountingClock counting;
    host::Install(&counting);
    counting.ticks = c.start;
    WaitTicks(c.n);
    EXPECT_EQ(counting.waited, c.n) << "from " << c.start;
    EXPECT_EQ(counting.ticks, (c.start + c.n) % TicksPerDay) << "from " << c.start;
  }
  // The counting clocks were local to the loop, so the fixture's clock has to be installed again.
  host::Install(&clock);
}

TEST_F(EventsTest, WaitTicksWaitsTheCount) {
  uint32_t start = clock.ticks;
  WaitTicks(7);
  EXPECT_EQ(clock.ticks - start, 7u);
  // The elapsed time is tested before the first wait, so 0 lets no tick pass.
  WaitTicks(0);
  EXPECT_EQ(clock.ticks - start, 7u);
}

TEST_F(EventsTest, NestedRestrictedHidingUnionsAndNeedsBothEnds) {
  MouseShow();
  ASSERT_TRUE(input::mouse().Visible());
  MouseHideIn(10, 10, 20, 20);
  MouseHideIn(30, 5, 40, 15);
  EXPECT_EQ(inputState().hideLeft, 10);
  EXPECT_EQ(inputState().hideTop, 5);
  EXPECT_EQ(inputState().hideRight, 40);
  EXPECT_EQ(inputState().hideBottom, 20);
  // The second rectangle ends at y = 15 and the first at x = 20, so (35, 18) is in neither; only
  // the union (10, 5) to (40, 20) hides it.
  input::mouse().HostMove(35, 18);  // inside the union only
  EXPECT_FALSE(input::mouse().Visible());
  MouseEndHide();
  EXPECT_FALSE(input::mouse().Visible());
  MouseEndHide();
  EXPECT_TRUE(input::mouse().Visible());
  EXPECT_EQ(inputState().hidingCount, 0);
}

// However the hidings nest and wherever the pointer is when they start, the pointer is
// hidden until the last end and visible after it.
TEST_F(EventsTest, PointerComesBackAfterTheLastEndOfNestedHiding) {
  struct Case {
    const char* name;
    int x, y;          // the pointer while the hidings start
    bool plainFirst;   // an ordinary MouseHide encloses the restricted ones
  } cases[] = {
      {"outside both", 100, 100, false},
      {"inside the first", 15, 15, false},
      {"inside both", 12, 12, false},
      {"inside, under an ordinary hiding", 15, 15, true},
  };
  for (const auto& c : cases) {
    // Brings the count back to 1, so that the next MouseShow makes the pointer visible whatever
    // the case before left.
    MouseReset();
    MouseShow();
    input::mouse().HostMove(c.x, c.y);
    ASSERT_TRUE(input::mouse().Visible()) << c.name;
    if (c.plainFirst) MouseHide();
    MouseHideIn(10, 10, 20, 20);
    MouseHideIn(5, 5, 30, 30);
    MouseEndHide();
    MouseEndHide();
    // Here the count went from 0 up to 3 and the two ends brought it to 1, so the ordinary hiding
    // still needs its own MouseShow.
    if (c.plainFirst) {
      EXPECT_FALSE(input::mouse().Visible()) << c.name;
      MouseShow();
    }
    EXPECT_EQ(inputState().hidingCount, 0) << c.name;
    EXPECT_TRUE(input::mouse().Visible()) << c.name;
  }
}

TEST_F(EventsTest, HideAndShowNest) {
  MouseShow();
  MouseHide();
  MouseHide();
  // The count goes 1, 0, 1, 2 and is now 1, still hidden; the next show brings it to 0.
  MouseShow();
  EXPECT_FALSE(input::mouse().Visible());
  MouseShow();
  EXPECT_TRUE(input::mouse().Visible());
  // One show or end too many changes nothing: the next hiding still ends with one show.
  MouseShow();
  MouseEndHide();
  EXPECT_EQ(inputState().hidingCount, 0);
  MouseHide();
  EXPECT_FALSE(input::mouse().Visible());
  MouseShow();
  EXPECT_TRUE(input::mouse().Visible());
}

TEST_F(EventsTest, SettingTheShownShapeAgainMakesNoDriverCall) {
  MouseSetShape(&HandCursor);
  // The generation serves as a trace of driver calls: it must be the same after the repeated
  // request.
  uint64_t before = input::mouse().generation();
  MouseSetShape(&HandCursor);
  EXPECT_EQ(input::mouse().generation(), before);
  MouseSetShape(nullptr);
  // The hand's hot spot has x = 4, so 0 shows that the null pointer selected the arrow.
  EXPECT_EQ(input::mouse().shape().hotX, 0);
  EXPECT_EQ(input::mouse().shape().screenMask[0], 0x3FFF);
  MouseSetShape(&GrabCursor);
  EXPECT_EQ(input::mouse().shape().hotX, 8);
}

TEST(EventPayloads, EachKindGivesItsOwnPayload) {
  Event mouse = Event::MakeMouse(RightDrag, 12, 34, 0, 1);
  EXPECT_EQ(mouse.mouse().x, 12);
  EXPECT_EQ(mouse.mouse().y, 34);
  EXPECT_EQ(mouse.mouse().rightButton, 1);
  Event key = Event::MakeKey(input::kF1);
  EXPECT_EQ(key.key().code, input::kF1);
  View* sender = nullptr;
  Event command = Event::MakeCommand(42, sender);
  command.command().value = -5;
  EXPECT_EQ(command.command().number, 42);
  EXPECT_EQ(command.command().value, -5);
  EXPECT_TRUE(command.IsCommand(42));
  EXPECT_FALSE(key.IsCommand(42));
}

#ifndef NDEBUG
// Only where assertions are on (the sanitizer suite, debug builds).
TEST(EventPayloadsDeathTest, APayloadTheKindDoesNotCarryIsRefused) {
  Event key = Event::MakeKey('a');
  EXPECT_DEATH((void)key.mouse(), "does not carry");
  EXPECT_DEATH((void)key.command(), "does not carry");
  Event command = Event::MakeCommand(7);
  EXPECT_DEATH((void)command.key(), "does not carry");
  command.Consume();  // a consumed event carries nothing any more
  EXPECT_DEATH((void)command.command(), "does not carry");
}
#endif

}  // namespace
}  // namespace tk
