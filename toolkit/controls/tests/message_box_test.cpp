#include "toolkit/controls/message_box.h"

#include <cstdlib>

#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/tests/controls_fixture.h"

namespace tk {
namespace {

using fixture::ControlsTest;
using fixture::Frame;

class MessageBoxTest : public ControlsTest {
 protected:
  // The dialog on top of the application (the last child).
  static View* Top() {
    // Gives nullptr when the application has no child, so callers use it from a step that runs
    // while a dialog is up.
    View* v = application->firstChild;
    while (v && v->next) v = v->next;
    return v;
  }
};

TEST_F(MessageBoxTest, InfoBoxIsSizedToItsTextAndCentred) {
  struct Case {
    std::string text;
    int width, height, okX, okY;
  } cases[] = {
      {"abc", 90, 96, 8, 64},
      {"a\rb\rc", 90, 128, 8, 96},
      {std::string(20, 'x'), 170, 96, 48, 64},
      {"abcdefghij\n\n", 106, 96, 16, 64},  // line feeds count in the width
      {"ab\r" + std::string(15, 'y') + "\r", 130, 128, 28, 96},
      {"", 90, 96, 8, 64},
      {std::string(300, 'z'), 2050, 96, 988, 64},  // the message is cut to 255
  };
  for (const auto& c : cases) {
    InfoBox box(c.text);
    EXPECT_EQ(box.width, c.width) << c.text;
    EXPECT_EQ(box.height, c.height) << c.text;
    EXPECT_EQ(box.x, (639 - c.width) / 2) << c.text;
    EXPECT_EQ(box.y, (479 - c.height) / 2) << c.text;
    EXPECT_EQ(box.title, " INFO ");
    ASSERT_NE(box.okButton, nullptr);
    EXPECT_EQ(box.okButton->x, c.okX) << c.text;
    EXPECT_EQ(box.okButton->y, c.okY) << c.text;
    EXPECT_EQ(box.okButton->caption, "   OK   ");
    EXPECT_EQ(box.okButton->command, AcceptCommand);
    EXPECT_EQ(box.okButton->hotKey, input::kEnter);
  }
}

TEST_F(MessageBoxTest, InfoBoxShiftAndTitleForDescendants) {
  InfoBox box("abc", " REPONSE", 10, -20);
  EXPECT_EQ(box.x, 274 + 10);
  EXPECT_EQ(box.y, 191 - 20);
  EXPECT_EQ(box.title, " REPONSE");
}

TEST_F(MessageBoxTest, LineFeedsAreNotDrawnAndMoveNothing) {
  // Both boxes are 90 x 112 at the same place: the pictures must be the same.
  Frame pictures[2];
  const char* texts[2] = {"ab\ncd\rxy", "abcd\rxy"};
  for (int i = 0; i < 2; ++i) {
    // Queued before the call, since MessageBox returns only after its run has ended: the picture
    // is taken with the box shown, then Enter closes it.
    steps.Then([&pictures, i] { pictures[i] = Frame::Grab(); }).Key(input::kEnter);
    MessageBox(texts[i]);
  }
  EXPECT_EQ(pictures[0].Differences(pictures[1]), 0);
  // The second line starts 16 pixels below the first, at x = 5.
  int x = (639 - 90) / 2, y = (479 - 112) / 2;
  // The areas are as wide as the text at 8 pixels per character: 16 for the two characters here,
  // 32 for the four of the first line below.
  EXPECT_GT(pictures[1].Count(Black, x + 5, y + 48, x + 20, y + 55), 0);
  EXPECT_GT(pictures[1].Count(Black, x + 5, y + 32, x + 36, y + 39), 0);
  EXPECT_FALSE(steps.ranOut);
}

TEST_F(MessageBoxTest, MessageBoxRestoresTheScreen) {
  PaintBackdrop();
  Frame before = Frame::Grab();
  steps.Then([&] {
    auto* box = Top();
    EXPECT_EQ(box->TypeName(), "InfoBox");
    int l, t, r, b;
    // The bounds of the changed pixels include their last column and row, hence the - 1 in the
    // checks of r and b.
    EXPECT_GT(Frame::Grab().Differences(before, &l, &t, &r, &b), 0);
    EXPECT_EQ(l, box->x);
    EXPECT_EQ(t, box->y);
    EXPECT_EQ(r, box->x + box->width - 1);
    EXPECT_EQ(b, box->y + box->height - 1);
  }).Key(input::kEnter);
  MessageBox("Bonjour !");
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
  EXPECT_FALSE(steps.ranOut);
}

TEST_F(MessageBoxTest, QuestionBoxGeometry) {
  struct Case {
    size_t promptLength;
    int field;
    int width;
  } cases[] = {{5, 20, 184}, {30, 20, 264}, {20, 20, 184}, {3, 5, 172}, {100, 20, 664}};
  for (const auto& c : cases) {
    QuestionBox box(std::string(c.promptLength, 'p'), "T", c.field);
    SCOPED_TRACE(::testing::Message() << c.promptLength << " / " << c.field);
    EXPECT_EQ(box.message.size(), std::min<size_t>(c.promptLength, 80));
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, 112);
    EXPECT_EQ(box.x, (639 - c.width) / 2);
    EXPECT_EQ(box.y, (479 - 112) / 2);
    ASSERT_NE(box.field, nullptr);
    EXPECT_EQ(box.field->x, (c.width - 8 * c.field) / 2);
    EXPECT_EQ(box.field->y, 48);
    EXPECT_EQ(box.field->capacity, c.field);
    EXPECT_TRUE(box.field->Has(Active));
    int g = (c.width - 148) / 3;
    auto* ok = static_cast<Button*>(box.field->next);
    auto* cancel = static_cast<Button*>(ok->next);
    EXPECT_EQ(ok->caption, "   OK   ");
    EXPECT_EQ(ok->x, g);
    EXPECT_EQ(ok->y, 80);
    EXPECT_EQ(ok->hotKey, input::kEnter);
    EXPECT_EQ(cancel->caption, " Annule ");
    EXPECT_EQ(cancel->x, 2 * g + 74);
    EXPECT_EQ(cancel->command, CancelCommand);
    EXPECT_EQ(cancel->hotKey, input::kEscape);
  }
}

TEST_F(MessageBoxTest, YesNoBoxGeometry) {
  struct Case {
    size_t length;
    int width;
  } cases[] = {{5, 160}, {17, 160}, {20, 184}, {90, 664}};
  for (const auto& c : cases) {
    YesNoBox box(std::string(c.length, 'q'), "Confirmation");
    SCOPED_TRACE(c.length);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, 96);
    EXPECT_EQ(box.y, (479 - 96) / 2);
    int g = (c.width - 104) / 3;
    auto* yes = static_cast<Button*>(box.firstChild);
    auto* no = static_cast<Button*>(yes->next);
    EXPECT_EQ(yes->caption, "  OUI  ");
    EXPECT_EQ(yes->x, g);
    EXPECT_EQ(yes->y, 64);
    EXPECT_EQ(yes->command, AcceptCommand);
    EXPECT_EQ(no->caption, "  NON  ");
    EXPECT_EQ(no->x, 2 * g + 52);
    EXPECT_EQ(no->command, CancelCommand);
  }
}

TEST_F(MessageBoxTest, ConfirmBoxAnswers) {
  // A 160 x 96 box at (239, 191): OUI at (257, 255), NON at (327, 255).
  struct Case {
    const char* name;
    std::function<void(fixture::StepHost&)> act;
    bool answer;
  } cases[] = {
      {"Escape", [](auto& s) { s.Key(input::kEscape); }, false},
      {"Enter", [](auto& s) { s.Key(input::kEnter); }, true},
      {"right click anywhere", [](auto& s) { s.Click(600, 20, true); }, false},
      {"OUI", [](auto& s) { s.Click(270, 260); }, true},
      {"NON", [](auto& s) { s.Click(340, 260); }, false},
      {"click outside, trialien", [](auto& s) { s.Click(20, 20); }, false},
  };
  for (const auto& c : cases) {
    steps.NextCase();
    c.act(steps);
    EXPECT_EQ(ConfirmBox("Vraiment ?", "Confirmation"), c.answer) << c.name;
    EXPECT_FALSE(steps.ranOut) << c.name;
  }
}

// The string passed in is both the starting text and the result. Cancelling empties it instead of
// leaving the start, so a caller cannot get its old text back from it.
TEST_F(MessageBoxTest, AskTextGivesWhatWasTypedOnlyWhenAccepted) {
  struct Case {
    const char* name;
    std::string start;
    std::function<void(fixture::StepHost&)> act;
    std::string answer;
  } cases[] = {
      {"typed then Enter", "", [](auto& s) { s.Type("bonjour").Key(input::kEnter); }, "bonjour"},
      {"typed then Escape", "", [](auto& s) { s.Type("bonjour").Key(input::kEscape); }, ""},
      {"start kept", "abc", [](auto& s) { s.Key(input::kEnter); }, "abc"},
      {"start cancelled", "abc", [](auto& s) { s.Key(input::kEscape); }, ""},
      {"right click", "abc", [](auto& s) { s.Click(5, 5, true); }, ""},
      {"at most 20", "", [](auto& s) { s.Type(std::string(25, 'x')).Key(input::kEnter); },
       std::string(20, 'x')},
      {"start cut to 20", std::string(30, 'y'), [](auto& s) { s.Key(input::kEnter); },
       std::string(20, 'y')},
  };
  for (const auto& c : cases) {
    steps.NextCase();
    Str answer(c.start);
    c.act(steps);
    AskText(answer, "Nom du fichier:", "Sauvegarde");
    EXPECT_EQ(answer.str(), c.answer) << c.name;
    EXPECT_FALSE(steps.ranOut) << c.name;
  }
}

TEST_F(MessageBoxTest, AskTextThatCannotBeBuiltGivesTheEmptyText) {
  Str answer("abc");
  // Room for the box but not for the input line's text.
  size_t box = sizeof(QuestionBox) + sizeof(EditLine) + 2 * sizeof(Button);
  // The budget counts what is already in use, so only 10 bytes remain once the box and its three
  // controls are made.
  SetMemoryBudget(BytesInUse() + box + 10);
  AskText(answer, "Nom", "Titre");
  // Lifted before the checks so that the limit does not last beyond the call under test.
  SetMemoryBudget(std::nullopt);
  EXPECT_TRUE(answer.empty());
  EXPECT_EQ(application->firstChild, nullptr);
}

// The command is tried once, and again after the first message is closed. Success at either try
// gives true; a second failure shows the second message and gives false.
TEST_F(MessageBoxTest, PrinterCheck) {
  struct Case {
    const char* name;
    const char* command;       // the print command at the start
    const char* commandLater;  // and once the first message is shown (nullptr: the same)
    bool ready;
    std::vector<std::string> messages;
  } cases[] = {
      {"ready", "true", nullptr, true, {}},
      {"switched on", "/nonexistent/lp", "true", true, {" Allumez l'imprimante, SVP... "}},
      {"still off", "/nonexistent/lp", nullptr, false,
       {" Allumez l'imprimante, SVP... ", " Imprimante hors ligne. \r        Abandon.        "}},
  };
  for (const auto& c : cases) {
    steps.NextCase();
    setenv("SUITE_PRINT_COMMAND", c.command, 1);
    std::vector<std::string> shown;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      // i is captured by value because the loop is over by the time the step runs. The references
      // stay valid: c and shown outlive the PrinterCheck call below.
      steps.Then([&, i] {
        auto* box = static_cast<InfoBox*>(Top());
        shown.push_back(box->message.str());
        // Changed while the first message is still up, so the second try already finds the new
        // command.
        if (i == 0 && c.commandLater) setenv("SUITE_PRINT_COMMAND", c.commandLater, 1);
      }).Key(input::kEnter);
    }
    EXPECT_EQ(PrinterCheck(), c.ready) << c.name;
    EXPECT_EQ(shown, c.messages) << c.name;
    EXPECT_FALSE(steps.ranOut) << c.name;
  }
  // The environment belongs to the whole process and would otherwise carry the last command into
  // later tests.
  unsetenv("SUITE_PRINT_COMMAND");
}

}  // namespace
}  // namespace tk
