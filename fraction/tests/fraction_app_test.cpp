// The fractions program's application: the series it reads, its face, the chain of
// exercise windows, what it releases, and a series that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fraction/fraction_app.h"
#include "fraction/tests/fraction_fixture.h"
#include "platform/text/cp437.h"
#include "toolkit/images/pcx_picture.h"
#include "toolkit/shell/exercise_program.h"
#include "toolkit/system/memory.h"

namespace fraction::testing {
namespace {

namespace fs = std::filesystem;

// A series of `count` exercises, exercise i expecting i/(i + 1) and showing a bundled
// picture.
std::string Series(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    // Odd exercises show one picture and even ones the other, so neighbours in the series differ.
    text += "F=" + Bundled(i % 2 ? "f01.pcx" : "f04.pcx") + "\r\n";
    text += "Q=question " + std::to_string(i) + "\r\n";
    text += "N=" + std::to_string(i) + "\r\nD=" + std::to_string(i + 1) + "\r\n";
  }
  return text;
}

class FractionAppTest : public HostedTest {
 protected:
  void TearDown() override {
    fractionApp.reset();
    app = nullptr;
    HostedTest::TearDown();
  }

  // The application on the series file `name` of the test's directory, on the screen
  // chosen by `screen`; a pupil code after the file makes it the series.
  void Start(const std::string& name, const std::string& screen = "/VGA") {
    platform::SetParams({"fraction_unit_tests", (fs::current_path() / name).string(),
                         "NOBODY", screen});
    fractionApp.emplace();
    app = &*fractionApp;
    tk::inputState().pending = tk::Event{};  // the pupil's dialog is not wanted here
  }
  void StartOn(const std::string& series, const std::string& screen = "/VGA") {
    WriteFile("series.dat", series);
    Start("series.dat", screen);
  }

  std::optional<FractionApp> fractionApp;
};

TEST_F(FractionAppTest, TheSeriesSetsTheCountAndThePoints) {
  struct Case {
    int exercises, count, points;
  } cases[] = {{1, 1, 100}, {3, 3, 34}, {7, 7, 15}, {20, 20, 5}, {24, 20, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exercises);
    StartOn(Series(c.exercises));
    ASSERT_TRUE(fractionApp->StatusOk());
    EXPECT_EQ(fractionApp->questionCount, c.count);
    EXPECT_EQ(pointsPerExercise, c.points);
    EXPECT_EQ(fractionApp->dialog, nullptr);
    EXPECT_EQ(fractionApp->exercises[size_t(c.count - 1)].numerator, c.count);
    fractionApp.reset();
  }
}

TEST_F(FractionAppTest, TheShellAsThisProgramHasIt) {
  StartOn(Series(3));
  ASSERT_TRUE(fractionApp->StatusOk());
  // No About box, so no fourth button along the bottom bar.
  EXPECT_EQ(tk::testing::ViewsOf("Button").size(), 3u);
  EXPECT_FALSE(tk::testing::ButtonShowing("Au Sujet"));
  // The score stops at a hundred.
  fractionApp->ReportPoints(60);
  fractionApp->ReportPoints(70);
  EXPECT_EQ(fractionApp->Score(), 100);
  EXPECT_EQ(fractionApp->FailureText(tk::IntToText(75, 2)).str(), "ECHEC tu n'as que 75 %");
  EXPECT_EQ(fractionApp->FailureText(tk::IntToText(5, 2)).str(), "ECHEC tu n'as que  5 %");
}

TEST_F(FractionAppTest, TheFaceIsCyanWithTheTitlePictureOnAByteBoundary) {
  for (std::string screen : {"/VGA", "/EGA"}) {
    SCOPED_TRACE(screen);
    StartOn(Series(1), screen);
    ASSERT_TRUE(fractionApp->StatusOk());
    fractionApp->Display();
    Frame f = Frame::Grab();
    const int W = f.width, H = f.height, X = 128, Y = 10;
    ASSERT_EQ(W, 640);
    ASSERT_EQ(H, screen == "/VGA" ? 480 : 350);
    // Cyan everywhere above the bottom bar but in the title's box.
    int bar = H - tk::ExerciseShell::kBottomBarHeight;
    int cyanInBox = f.Count(tk::Cyan, X, Y, X + 383, Y + 39);
    EXPECT_EQ(f.Count(tk::Cyan, 0, 0, W - 1, bar - 1), W * bar - 384 * 40 + cyanInBox);
    EXPECT_LT(cyanInBox, 384 * 40 - 1000);
    EXPECT_GT(f.Count(tk::LightGrey, 0, bar + 2, W - 1, H - 2), W * 20);
    // The box holds the picture as it is drawn at (128, 10).
    Frame shown = f;
    tk::ShowPcx(std::string(tk::ProgramDir.view()) + "titre_f.pcx", X, Y, 384, 40, -1, false,
                false);
    EXPECT_EQ(Frame::Grab().Differences(shown), 0);
    fractionApp.reset();
  }
}

TEST_F(FractionAppTest, EachNextExerciseReplacesTheWindowInFileOrder) {
  StartOn(Series(3));
  ASSERT_TRUE(fractionApp->StatusOk());
  fractionApp->Display();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // `answered` is also the index of the exercise to show next, so setting it stands in for a
    // pupil who has finished i exercises.
    fractionApp->answered = int16_t(i);
    tk::Event next = tk::Event::MakeCommand(tk::NextExerciseCommand);
    fractionApp->OnEvent(next);
    EXPECT_EQ(next.kind, tk::Nothing);
    auto shown = tk::testing::ViewsOf("ExerciseDialog");
    // Exactly one window may be left: the one before must have been removed, not covered.
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].view, fractionApp->dialog);
    EXPECT_EQ(fractionApp->dialog->exercise, &fractionApp->exercises[size_t(i)]);
    EXPECT_EQ(fractionApp->dialog->remainingPoints, 34);
    EXPECT_EQ(shown[0].at.x, 95);
    EXPECT_EQ(shown[0].at.y, 70);
    EXPECT_EQ(shown[0].what.lines, std::vector<std::string>{"question " + std::to_string(i + 1)});
    EXPECT_TRUE(fractionApp->dialog->Has(tk::Active));
    EXPECT_TRUE(fractionApp->dialog->numeratorField->Has(tk::Active));
  }
}

TEST_F(FractionAppTest, DestroyingReleasesEveryQuestionList) {
  size_t before = tk::BytesInUse();
  StartOn(Series(4));
  ASSERT_TRUE(fractionApp->StatusOk());
  for (int i = 0; i < 4; ++i) ASSERT_NE(fractionApp->exercises[size_t(i)].questions, nullptr);
  fractionApp->Display();
  tk::Event next = tk::Event::MakeCommand(tk::NextExerciseCommand);
  fractionApp->OnEvent(next);
  ASSERT_NE(fractionApp->dialog, nullptr);
  // Destroyed, it gives back every question list and the window with the rest.
  fractionApp.reset();
  EXPECT_EQ(tk::BytesInUse(), before);
}

TEST_F(FractionAppTest, ASeriesThatCannotBeUsedEndsTheRunWithOneLine) {
  fs::create_directory("folder.dat");
  struct Case {
    std::string name, bytes;  // bytes "-": no such file
    std::string why;
    int exitCode;  // the system's code: file not found, invalid data, access denied
  } cases[] = {
      {"absent.dat", "-", " : Fichier non trouvé.", 2},
      {"empty.dat", "", " : il n'a pas de ligne F.", 13},
      {"questions.dat", "Q=une question\r\nN=1\r\nD=2\r\n", " : il n'a pas de ligne F.", 13},
      {"folder.dat", "-", " : ", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes != "-") WriteFile(c.name, c.bytes);
    Start(c.name);
    EXPECT_FALSE(fractionApp->StatusOk());
    EXPECT_EQ(fractionApp->status, FractionApp::kSeriesStatus);
    std::string text = fractionApp->ErrorText().utf8();
    std::string path = cp437::ToUtf8(ExerciseFileName());
    EXPECT_NE(text.find(path + c.why), std::string::npos) << text;
    EXPECT_EQ(fractionApp->exitCode(), c.exitCode);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(tk::RunProgram(*fractionApp), 1);  // destroys it; a failure is no success
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), text + "\n");
    EXPECT_FALSE(graph::Active());  // the screen is closed
    fractionApp.reset();
  }
}

TEST_F(FractionAppTest, AScreenThatDidNotStartKeepsItsOwnReport) {
  steps.displayAvailable = false;
  Start("absent.dat");
  EXPECT_EQ(fractionApp->status, tk::kStatusNoVideo);
  EXPECT_EQ(fractionApp->ErrorText(), "Erreur d'initialisation du système vidéo."_cp);
}

}  // namespace
}  // namespace fraction::testing
