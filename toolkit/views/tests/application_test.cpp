#include "toolkit/views/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graph/graph.h"
#include "platform/host/virtual_host.h"
#include "platform/input/keyboard.h"
#include "platform/platform.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

class TestApp : public Application {
 public:
  explicit TestApp(int driver) : Application(driver) {}
  void QuitRequested() override {
    ++quits;
    Application::QuitRequested();
  }
  void OnEvent(Event& e) override {
    if (e.kind == Command && e.command().number >= 100) commands.push_back(e.command().number);
    if (e.IsCommand(100) && dialog) {
      e.Consume();
      execResult = ExecView(dialog, record);
      dialog = nullptr;
      return;
    }
    Application::OnEvent(e);
  }
  int quits = 0;
  std::vector<uint16_t> commands;
  View* dialog = nullptr;
  void* record = nullptr;
  uint8_t execResult = 0;
};

// A dialog with one byte of data that ends on the keys '1' (accepted) and '2' (cancelled),
// after changing its data.
class Dialog : public View {
 public:
  Dialog() : View(10, 10, 100, 50) {}
  void OnEvent(Event& e) override {
    View::OnEvent(e);
    if (e.IsKey('1') || e.IsKey('2')) {
      value = 42;
      endState = e.key().code == '1' ? 1 : 2;
      e.Consume();
    }
  }
  void LoadData(const uint8_t* d) override { value = *d; }
  void StoreData(uint8_t* d) override { *d = value; }
  uint16_t DataLength() override { return 1; }
  uint8_t value = 0;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Install(&clock);
    input::keyboard().Clear();
    inputState().pending = Event{};
  }
  void TearDown() override { host::Install(nullptr); }
  host::VirtualHost clock;
};

TEST_F(ApplicationTest, ScreenSizeFollowsTheDriverChoice) {
  struct Case {
    int driver, w, h;
  } cases[] = {{0, 640, 480}, {9, 640, 480}, {3, 640, 350}};
  for (const auto& c : cases) {
    {
      TestApp app(c.driver);
      EXPECT_TRUE(app.StatusOk());
      EXPECT_EQ(app.width, c.w) << c.driver;
      EXPECT_EQ(app.height, c.h) << c.driver;
      EXPECT_EQ(app.flags, Selectable | Active);
      EXPECT_EQ(inputState().hidingCount, 0);
      EXPECT_EQ(inputState().lastX, c.w / 2);
    }
    EXPECT_FALSE(graph::Active());
  }
}

TEST_F(ApplicationTest, NoDisplayGivesStatus10AndItsText) {
  clock.displayAvailable = false;
  TestApp app(0);
  EXPECT_EQ(app.status, kStatusNoVideo);
  EXPECT_EQ(app.ErrorText().utf8(), "Erreur d'initialisation du système vidéo.");
}

TEST_F(ApplicationTest, AltXEndsTheApplicationThroughQuitRequested) {
  TestApp app(9);
  input::keyboard().PushCode(301);
  EXPECT_EQ(RunModal(&app), 2);
  EXPECT_EQ(app.quits, 1);
}

TEST_F(ApplicationTest, OnlyTheLaterOfTwoPostsArrives) {
  TestApp app(9);
  PostCommand(101, &app);
  PostCommand(102, &app);
  input::keyboard().PushCode(301);
  RunModal(&app);
  EXPECT_EQ(app.commands, std::vector<uint16_t>{102});
}

TEST_F(ApplicationTest, ExecViewLoadsAndStoresOnlyWhenAccepted) {
  for (char key : {'1', '2'}) {
    TestApp app(9);
    View* before = new View(0, 0, 10, 10);
    InsertView(before);
    uint8_t record = 7;
    auto* dialog = new Dialog;
    app.dialog = dialog;
    app.record = &record;
    PostCommand(100, &app);
    input::keyboard().PushCode(uint16_t(key));
    input::keyboard().PushCode(301);
    RunModal(&app);
    EXPECT_EQ(app.execResult, key == '1' ? 1 : 2);
    EXPECT_EQ(record, key == '1' ? 42 : 7) << key;
    EXPECT_TRUE(before->Has(Active));  // the view active before the dialog is again
    EXPECT_EQ(app.firstChild, before);
    EXPECT_EQ(before->next, nullptr);  // the dialog is gone
  }
}

TEST_F(ApplicationTest, AltXInADialogEndsItThenReachesTheApplication) {
  TestApp app(9);
  app.dialog = new Dialog;
  PostCommand(100, &app);
  input::keyboard().PushCode(301);
  EXPECT_EQ(RunModal(&app), 2);
  EXPECT_EQ(app.execResult, 2);
  EXPECT_EQ(app.quits, 1);
}

TEST_F(ApplicationTest, ExecViewRefusesNoneAndUnsoundViews) {
  TestApp app(9);
  EXPECT_EQ(ExecView(nullptr), 2);
  auto* broken = new Dialog;
  broken->status = kStatusNoMemory;
  EXPECT_EQ(ExecView(broken), 2);
  EXPECT_EQ(app.firstChild, nullptr);
  auto* alsoBroken = new Dialog;
  alsoBroken->status = kStatusNoMemory;
  InsertView(alsoBroken);
  EXPECT_EQ(app.firstChild, nullptr);
}

TEST_F(ApplicationTest, ViewsComeFromTheAllocationService) {
  size_t before = BytesInUse();
  View* v = new View(0, 0, 1, 1);
  EXPECT_GE(BytesInUse() - before, sizeof(View));
  tk::DestroyView(v);
  EXPECT_EQ(BytesInUse(), before);
  SetMemoryBudget(BytesInUse());
  EXPECT_EQ(new View(0, 0, 1, 1), nullptr);
  SetMemoryBudget(std::nullopt);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST_F(ApplicationTest, WithoutAScreenTheRunEndsAtOnce) {
  clock.displayAvailable = false;
  TestApp app(0);
  app.dialog = new Dialog;
  EXPECT_EQ(RunModal(&app), 2);
  EXPECT_EQ(app.quits, 1);
  tk::DestroyView(app.dialog);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Runs last at the end of the program (registered before the application's own hook).
void ReportGraphicsAtExit() { std::_Exit(graph::Active() ? 8 : 7); }

// The block runs in a child process, so ending the program does not end the test run. Exit code 7
// means graphics were closed before the first-registered hook ran, 8 that they were still open and
// 1 that they never started.
TEST_F(ApplicationTest, AnEndOfTheProgramInGraphicsClosesThem) {
  EXPECT_EXIT(
      {
        platform::AddExitHook(ReportGraphicsAtExit);
        TestApp app(9);
        if (!graph::Active()) std::_Exit(1);
        platform::Exit(0);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace tk
