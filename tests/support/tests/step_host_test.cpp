// The step player the unit tests drive the input services with: when it gives each step,
// and how it ends a program that asks for more.
#include "tests/support/step_host.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::StepPlayer;
using Mode = StepPlayer::Mode;

class StepPlayerTest : public ::testing::Test {
 protected:
  StepPlayerTest() {
    input::keyboard().Clear();
    input::mouse().SetPresent(true);
    input::mouse().HostMove(0, 0);
    input::mouse().HostButtons(0);
    input::mouse().Query();  // the test starts with nothing left to take
  }
  ~StepPlayerTest() override {
    input::keyboard().Clear();
    input::mouse().SetPresent(true);
    host::Install(nullptr);
  }

  // The program takes the mouse's state, as the event loop does at each input point.
  static input::MouseStatus ReadMouse() { return input::mouse().Query(); }
  // The program takes the next key out of the buffer; 0 when there is none.
  static uint16_t ReadKey() {
    return input::keyboard().empty() ? 0 : input::keyboard().ReadKey();
  }
};

TEST_F(StepPlayerTest, AStepComesOnceTheProgramHasTakenTheInputOfTheOneBefore) {
  StepPlayer p;
  host::Install(&p);
  p.Move(10, 20).Key('a').Move(30, 40);

  p.AtInputPoint();
  EXPECT_EQ(input::mouse().status().x, 10);
  p.AtInputPoint();  // the mouse has not been read: no key yet
  EXPECT_TRUE(input::keyboard().empty());
  ReadMouse();
  p.AtInputPoint();
  EXPECT_FALSE(input::keyboard().empty());
  p.AtInputPoint();  // the key is still in the buffer: the mouse stays
  EXPECT_EQ(input::mouse().status().x, 10);
  EXPECT_EQ(ReadKey(), 'a');
  p.AtInputPoint();
  EXPECT_EQ(input::mouse().status().x, 30);
  EXPECT_EQ(input::mouse().status().y, 40);
  EXPECT_TRUE(p.Finished());
  EXPECT_FALSE(p.ranOut);
}

// Then looks at the screen and lets the next step come at the same input point; Do is a
// step of its own.
TEST_F(StepPlayerTest, ThenSharesTheInputPointOfTheNextStepAndDoTakesOneOfItsOwn) {
  StepPlayer p;
  host::Install(&p);
  std::vector<std::string> seen;
  p.Then([&] { seen.push_back("then"); }).Key('x');
  p.Do([&] { seen.push_back("do"); }).Key('y');

  p.AtInputPoint();
  EXPECT_EQ(seen, (std::vector<std::string>{"then"}));
  EXPECT_EQ(ReadKey(), 'x');
  p.AtInputPoint();
  EXPECT_EQ(seen, (std::vector<std::string>{"then", "do"}));
  EXPECT_TRUE(input::keyboard().empty());
  p.AtInputPoint();
  EXPECT_EQ(ReadKey(), 'y');
}

TEST_F(StepPlayerTest, OutOfStepsWhateverRunsIsEndedWithAltXOnceEachTimeItIsTaken) {
  StepPlayer p;
  host::Install(&p);
  p.Key('a');
  p.AtInputPoint();
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(p.ranOut);

  p.AtInputPoint();
  EXPECT_TRUE(p.ranOut);
  p.AtInputPoint();  // not taken yet: no second Alt-X
  EXPECT_EQ(ReadKey(), 0x2D00);  // Alt-X as the BIOS gives it: scan code 2Dh
  EXPECT_TRUE(input::keyboard().empty());
  p.AtInputPoint();
  EXPECT_EQ(ReadKey(), 0x2D00);

  p.NextCase();
  EXPECT_FALSE(p.ranOut);
}

TEST_F(StepPlayerTest, DownAndUpChangeOneButtonAndKeepTheOther) {
  StepPlayer p;
  host::Install(&p);
  p.Down().Down(true).Up().Up(true);
  for (uint8_t expected : {1, 3, 2, 0}) {
    p.AtInputPoint();
    EXPECT_EQ(ReadMouse().buttons, expected);
  }
}

TEST_F(StepPlayerTest, WaitMovesTheClockAndAClickComesAWhileAfterWhereItIsAskedThen) {
  StepPlayer p(Mode::kScript);
  host::Install(&p);
  int x = 0;
  p.Wait(7);
  p.Click([&] { return input::MouseStatus{x, 50, 0}; });

  uint32_t start = p.Ticks();
  p.AtInputPoint();
  EXPECT_EQ(p.Ticks(), start + 7);
  x = 123;  // the place is asked for when the click comes
  p.AtInputPoint();
  EXPECT_EQ(p.Ticks(), start + 17);
  EXPECT_EQ(ReadMouse().x, 123);
  p.AtInputPoint();
  EXPECT_EQ(ReadMouse().buttons, 1);
  p.AtInputPoint();
  EXPECT_EQ(ReadMouse().buttons, 0);
  EXPECT_TRUE(p.Finished());
}

// In a script every step waits for all the input given so far, the first step too: a key
// left in the buffer holds back a move, and a mouse change not read holds back a key,
// whatever gave them.
TEST_F(StepPlayerTest, AScriptStepWaitsUntilAllInputIsTaken) {
  StepPlayer p(Mode::kScript);
  host::Install(&p);
  input::keyboard().PushCode('0');
  p.Do([] {
    input::keyboard().PushCode('k');
    input::mouse().HostMove(5, 5);
  });
  p.Key('z').Move(7, 7);

  p.AtInputPoint();  // '0' is still waiting
  EXPECT_EQ(ReadKey(), '0');
  EXPECT_TRUE(input::keyboard().empty());
  p.AtInputPoint();
  ReadMouse();
  p.AtInputPoint();  // 'k' is still waiting
  EXPECT_EQ(ReadKey(), 'k');
  input::mouse().HostMove(6, 6);  // a change the program has not read
  p.AtInputPoint();
  EXPECT_TRUE(input::keyboard().empty());
  ReadMouse();
  p.AtInputPoint();
  EXPECT_EQ(ReadKey(), 'z');
  input::mouse().HostMove(8, 8);
  p.AtInputPoint();
  EXPECT_EQ(ReadMouse().x, 8);
  p.AtInputPoint();
  EXPECT_EQ(ReadMouse().x, 7);
}

// Without a mouse there is nothing to read: a mouse step counts as taken at once.
TEST_F(StepPlayerTest, WithoutAMouseAMouseStepIsTakenAtOnce) {
  for (Mode mode : {Mode::kEndWithAltX, Mode::kScript}) {
    SCOPED_TRACE(mode == Mode::kScript ? "script" : "steps");
    input::keyboard().Clear();
    input::mouse().SetPresent(false);
    StepPlayer p(mode);
    host::Install(&p);
    p.Move(200, 100).Key('m');
    p.AtInputPoint();
    p.AtInputPoint();
    EXPECT_EQ(ReadKey(), 'm');
    input::mouse().SetPresent(true);
  }
}

TEST_F(StepPlayerTest, AScriptsProgramThatKeepsAskingForInputFailsTheTestAndGetsEscape) {
  StepPlayer p(Mode::kScript);
  host::Install(&p);
  ::testing::TestPartResultArray failures;
  int failuresBefore = -1;
  bool keyBefore = true;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    for (int i = 0; i < 1000; ++i) p.AtInputPoint();
    failuresBefore = failures.size();
    keyBefore = !input::keyboard().empty();
    p.AtInputPoint();
  }
  EXPECT_EQ(failuresBefore, 0);
  EXPECT_FALSE(keyBefore);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
  EXPECT_EQ(ReadKey(), input::kEscape);
  EXPECT_FALSE(p.ranOut);
}

}  // namespace
