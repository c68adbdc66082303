// The rule by which every host hands over its next input: when the program has taken what
// it was given.
#include "platform/input/step.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"

namespace input {
namespace {

class StepTest : public ::testing::Test {
 protected:
  StepTest() { Reset(); }
  ~StepTest() override { Reset(); }
  static void Reset() {
    keyboard().Clear();
    mouse().SetPresent(true);
    mouse().HostButtons(0);
    mouse().HostMove(0, 0);
    mouse().Query();  // nothing left to take
  }
};

TEST_F(StepTest, AStepIsTakenOnceTheProgramHasReadTheMouseOrEmptiedTheKeyBuffer) {
  struct Case {
    const char* what;
    Given given;
    std::function<void()> give, take;
    bool takenBefore;  // before the program does anything
  } cases[] = {
      {"a move", Given::kMouse, [] { mouse().HostMove(10, 20); }, [] { mouse().Query(); }, false},
      {"a press", Given::kMouse, [] { mouse().HostButtons(1); }, [] { mouse().Query(); }, false},
      {"a move to where the pointer is", Given::kMouse, [] { mouse().HostMove(0, 0); }, [] {},
       true},
      {"a move with no mouse", Given::kMouse,
       [] {
         mouse().SetPresent(false);
         mouse().HostMove(30, 40);
       },
       [] {}, true},
      {"a key", Given::kKey, [] { keyboard().PushCode('a'); }, [] { keyboard().ReadKey(); },
       false},
      {"two keys", Given::kKey,
       [] {
         keyboard().PushCode('a');
         keyboard().PushCode(kEnter);
       },
       [] {
         keyboard().ReadKey();
         EXPECT_FALSE(StepTaken(Given::kKey)) << "one key is still in the buffer";
         keyboard().ReadKey();
       },
       false},
      {"a tick", Given::kNothing, [] {}, [] {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    c.give();
    EXPECT_EQ(StepTaken(c.given), c.takenBefore);
    EXPECT_EQ(AllTaken(), c.takenBefore);
    c.take();
    EXPECT_TRUE(StepTaken(c.given));
    EXPECT_TRUE(AllTaken());
  }
}

TEST_F(StepTest, AllIsTakenOnlyWhenTheMouseAndTheKeysAre) {
  mouse().HostMove(5, 5);
  keyboard().PushCode('x');
  keyboard().ReadKey();
  EXPECT_TRUE(KeysTaken());
  EXPECT_FALSE(MouseTaken());
  EXPECT_FALSE(AllTaken()) << "the move is not read";
  keyboard().PushCode('y');
  mouse().Query();
  EXPECT_TRUE(MouseTaken());
  EXPECT_FALSE(AllTaken()) << "a key is waiting";
  // A key read does not read the mouse, and a read of the mouse takes no key.
  mouse().HostMove(6, 6);
  keyboard().ReadKey();
  EXPECT_FALSE(AllTaken());
  mouse().Query();
  EXPECT_TRUE(AllTaken());
}

}  // namespace
}  // namespace input
