// The answer check of an exercise window: the value of the two fields against the expected
// fraction, the message the pupil sees, and the points that remain; then what a validated
// window asks of the shell.
#include <gtest/gtest.h>

#include <string>

#include "fraction/tests/fraction_fixture.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"

namespace fraction::testing {
namespace {

const std::string kMalformed(" Attention, une valeur \r est mal écrite !\r\r Corrige..."_cp);
const std::string kWrong("Tu as tort.\r\rEssaie encore...");
const std::string kSimplify("Pense à simplifier les suivantes ! (-1 point)"_cp);
const std::string kMistaken("Tu t'es trompé."_cp);

class AnswerCheckTest : public HostedTest {
 protected:
  // A step that checks the one box on the screen, of that type and message, then closes it.
  void ExpectBox(const std::string& type, const std::string& message) {
    steps.Then([type, message] {
      auto boxes = tk::testing::ViewsOf(type);
      ASSERT_EQ(boxes.size(), 1u) << "no " << type << " showing \"" << message << "\"";
      EXPECT_EQ(boxes[0].what.message, message);
    });
    steps.Key(input::kEnter);
  }
};

TEST_F(AnswerCheckTest, JudgesTheFractionAndCountsThePoints) {
  struct Case {
    std::string numerator, denominator;
    int16_t expectedN, expectedD;
    int points, before;  // pointsPerExercise, remainingPoints before the check
    bool again;
    int after;
    std::string message;  // "" : none; kMistaken comes in the answer box
  } cases[] = {
      {"3", "4", 3, 4, 5, 5, false, 5, ""},
      {"6", "8", 3, 4, 5, 5, false, 4, kSimplify},
      {"-3", "-4", 3, 4, 5, 5, false, 4, kSimplify},
      {"2*3", "2^3", 3, 4, 5, 5, false, 4, kSimplify},
      {"0.75", "1", 3, 4, 5, 5, false, 4, kSimplify},
      {"12/4", "2*2", 3, 4, 5, 5, false, 5, ""},
      {" 3 ", "4", 3, 4, 5, 5, false, 5, ""},
      {"3", "5", 3, 4, 5, 5, true, 3, kWrong},
      {"3", "5", 3, 4, 5, 3, true, 1, kWrong},
      {"3", "5", 3, 4, 5, 1, false, 0, kMistaken},
      {"1", "3", 1, 2, 100, 100, true, 50, kWrong},
      {"1", "3", 1, 2, 100, 50, false, 0, kMistaken},
      {"1", "3", 1, 2, 15, 15, true, 8, kWrong},
      {"1", "3", 1, 2, 15, 8, true, 1, kWrong},
      {"1", "3", 1, 2, 15, 1, false, 0, kMistaken},
      {"2", "4", 1, 2, 15, 15, false, 14, kSimplify},
      {"2", "4", 1, 2, 5, 1, false, 1, kSimplify},  // never below 1
      // Malformed: nothing is lost.
      {"3,5", "4", 3, 4, 5, 5, true, 5, kMalformed},
      {"", "", 3, 4, 5, 5, true, 5, kMalformed},
      {"3", "", 3, 4, 5, 3, true, 3, kMalformed},
      {"1/0", "1", 3, 4, 5, 5, true, 5, kMalformed},
      {"abc", "4", 3, 4, 5, 5, true, 5, kMalformed},
      {"(3", "4", 3, 4, 5, 5, true, 5, kMalformed},
      // 0/0 passes the cross-multiplication for every expected fraction.
      {"0", "0", 3, 4, 5, 5, false, 4, kSimplify},
      {"0", "0", 0, 0, 5, 5, false, 5, ""},
      // No denominator in the file: only a denominator of 0 can pass.
      {"8", "0", 4, 0, 5, 5, false, 4, kSimplify},
      {"4", "1", 4, 0, 5, 5, true, 3, kWrong},
      // Products beyond the largest six-byte real cannot be compared: the value is
      // treated as badly written.
      {"9E37", "12E37", 3, 4, 5, 5, true, 5, kMalformed},
  };
  StartShell();
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.numerator + "' over '" + c.denominator + "' for " +
                 std::to_string(c.expectedN) + "/" + std::to_string(c.expectedD) + ", " +
                 std::to_string(c.before) + " of " + std::to_string(c.points));
    pointsPerExercise = int16_t(c.points);
    ExerciseRecord record;
    record.picture = Bundled("f04.pcx");
    record.numerator = c.expectedN;
    record.denominator = c.expectedD;
    ExerciseDialog* d = ShowDialog(&record, c.points);
    d->remainingPoints = int16_t(c.before);
    Fill(d, c.numerator, c.denominator);
    if (!c.message.empty()) ExpectBox(c.message == kMistaken ? "AnswerBox" : "InfoBox", c.message);

    EXPECT_EQ(CheckAnswer(*d), c.again);
    EXPECT_EQ(d->remainingPoints, c.after);
    EXPECT_TRUE(tk::testing::ViewsOf("InfoBox").empty());
    EXPECT_TRUE(tk::testing::ViewsOf("AnswerBox").empty());
    // What was typed stays in the fields.
    EXPECT_EQ(d->numeratorField->Value(), c.numerator);
    EXPECT_EQ(d->denominatorField->Value(), c.denominator);
    tk::DestroyView(d);
    steps.NextCase();
  }
}

TEST_F(AnswerCheckTest, ValidatingReportsASettledExerciseAndAsksForWhatFollows) {
  struct Case {
    std::string numerator;
    int answered, questions;
    std::vector<int> reported;
    uint16_t posted;  // 0: none
  } cases[] = {
      {"3", 0, 3, {5}, tk::NextExerciseCommand},
      {"3", 2, 3, {5}, tk::QuitCommand},  // the last one
      {"6", 0, 3, {4}, tk::NextExerciseCommand},
      {"5", 0, 3, {}, 0},  // wrong with points left: the window stays
      {"x", 0, 3, {}, 0},  // malformed
  };
  StartShell();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numerator + " at " + std::to_string(c.answered));
    shell->answered = int16_t(c.answered);
    shell->questionCount = int16_t(c.questions);
    shell->reported.clear();
    ExerciseRecord record;
    record.picture = Bundled("f04.pcx");
    record.numerator = 3;
    record.denominator = 4;
    ExerciseDialog* d = ShowDialog(&record, 5);
    Fill(d, c.numerator, c.numerator == "6" ? "8" : "4");
    if (c.numerator != "3") steps.Key(input::kEnter);  // the message

    tk::Event validate = tk::Event::MakeCommand(ValidateCommand);
    d->OnEvent(validate);
    EXPECT_EQ(validate.kind, tk::Nothing);  // taken in every case
    EXPECT_EQ(shell->reported, c.reported);
    EXPECT_EQ(shell->answered, c.answered + int(c.reported.size()));
    const tk::Event& pending = tk::inputState().pending;
    if (c.posted) {
      EXPECT_TRUE(pending.IsCommand(c.posted));
      EXPECT_EQ(pending.command().sender, d);
    } else {
      EXPECT_EQ(pending.kind, tk::Nothing);
    }
    tk::inputState().pending = tk::Event{};
    tk::DestroyView(d);
    steps.NextCase();
  }
}

TEST_F(AnswerCheckTest, TheButtonAndEnterValidate) {
  StartShell();
  shell->questionCount = 2;
  ExerciseRecord record;
  record.picture = Bundled("f01.pcx");
  record.numerator = 1;
  record.denominator = 2;
  ExerciseDialog* d = ShowDialog(&record, 5);
  // Typed into the numerator, then the denominator after a click on it; Enter is the
  // button's; then the end of the run.
  steps.Type("1").Click(Centre(d->denominatorField).x, Centre(d->denominatorField).y).Type("2");
  steps.Key(input::kEnter);
  steps.Then([this] { EXPECT_EQ(shell->reported, std::vector<int>{5}); });
  tk::RunModal(app);
  EXPECT_TRUE(steps.ranOut);
  steps.ranOut = false;

  // A click on "  Valider  " does the same (the fields keep what was typed).
  shell->reported.clear();
  shell->answered = 0;
  steps.Wait(10).Click(Centre(d->validateButton).x, Centre(d->validateButton).y);
  steps.Then([this] { EXPECT_EQ(shell->reported, std::vector<int>{5}); });
  app->endState = 0;
  tk::RunModal(app);
  steps.ranOut = false;
}

}  // namespace
}  // namespace fraction::testing
