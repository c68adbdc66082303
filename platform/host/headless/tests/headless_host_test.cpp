// The headless host feeds the script to the input services one step at a time, each once
// the program has taken the one before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/host/hosts.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class HeadlessHostTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Install(nullptr);
    std::error_code ec;
    fs::remove(file_, ec);
  }
  // Installs a headless host over the script.
  void Start(const std::string& script) {
    file_ = fs::temp_directory_path() / ("headless-test-" + std::to_string(::getpid()));
    std::ofstream(file_) << script;
    platform::Options options;
    options.headless = true;
    options.script = file_.string();
    std::string error;
    host_ = MakeHeadlessHost(options, error);
    ASSERT_TRUE(host_) << error;
    Install(host_.get());
    input::keyboard().Clear();
    input::mouse().SetPresent(true);
    input::mouse().HostButtons(0);
    input::mouse().Reset();
  }
  static input::MouseStatus Mouse() { return input::mouse().status(); }

  fs::path file_;
  std::unique_ptr<Host> host_;
};

TEST_F(HeadlessHostTest, EachStepWaitsUntilTheProgramHasTakenThePreviousOne) {
  Start("move 10 20\nclick 30 40\ntype a\nwait 2\ntype b\n");
  ASSERT_FALSE(HasFatalFailure());
  Host& h = current();
  h.AtInputPoint();
  EXPECT_EQ(Mouse().x, 10);
  h.AtInputPoint();  // the move was not read yet: nothing more happens
  h.AtInputPoint();
  EXPECT_EQ(Mouse().x, 10);
  EXPECT_TRUE(input::keyboard().empty());

  const struct {
    int x;
    uint8_t buttons;
  } mouseSteps[] = {{30, 0}, {30, 1}, {30, 0}};
  for (const auto& m : mouseSteps) {
    input::mouse().Query();
    h.AtInputPoint();
    EXPECT_EQ(Mouse().x, m.x);
    EXPECT_EQ(Mouse().buttons, m.buttons);
  }
  input::mouse().Query();
  h.AtInputPoint();
  h.AtInputPoint();  // the key is still waiting: the ticks do not start
  uint32_t ticks = h.Ticks();
  EXPECT_EQ(input::keyboard().ReadKey(), 'a');
  for (uint32_t i = 1; i <= 2; ++i) {
    h.AtInputPoint();
    EXPECT_EQ(h.Ticks(), ticks + i);
    EXPECT_TRUE(input::keyboard().empty());
  }
  h.AtInputPoint();
  EXPECT_EQ(h.Ticks(), ticks + 2);
  EXPECT_EQ(input::keyboard().ReadKey(), 'b');
  EXPECT_EXIT(h.AtInputPoint(), ::testing::ExitedWithCode(3), "^script ended\n$");
}

TEST_F(HeadlessHostTest, IdleWaitsMoveNoTicks) {
  Start("wait 1\n");
  ASSERT_FALSE(HasFatalFailure());
  Host& h = current();
  uint32_t ticks = h.Ticks();
  h.Wait();
  h.WaitTick();  // a wait of the program's own moves the clock
  EXPECT_EQ(h.Ticks(), ticks + 1);
}

// A program that waits for a key outside its event loop still gets the script, and a
// script that ends meanwhile ends the program instead of leaving it waiting for ever.
TEST_F(HeadlessHostTest, AKeyWaitOutsideTheEventLoopTakesTheScript) {
  Start("move 5 5\nwait 2\nkey Enter\n");
  ASSERT_FALSE(HasFatalFailure());
  // In a child that an alarm ends, so that a wait for ever fails instead of hanging.
  EXPECT_EXIT(
      {
        alarm(10);
        current().AtInputPoint();
        uint32_t ticks = current().Ticks();
        if (input::keyboard().ReadKey() != 13 || current().Ticks() != ticks + 2) _exit(1);
        input::keyboard().ReadKey();
        _exit(0);
      },
      ::testing::ExitedWithCode(3), "^script ended\n$");
}

TEST_F(HeadlessHostTest, ScriptThatCannotBeReadOrParsedIsRefused) {
  platform::Options options;
  options.script = "/nonexistent/script.txt";
  std::string error;
  EXPECT_FALSE(MakeHeadlessHost(options, error));
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
