#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "toolkit/controls/edit_line.h"
#include "toolkit/shell/pupil_code_dialog.h"
#include "toolkit/shell/pupil_code_list.h"
#include "toolkit/shell/pupil_registration.h"
#include "toolkit/shell/tests/shell_fixture.h"
#include "toolkit/system/files.h"

namespace tk {
namespace {

namespace fs = std::filesystem;
using testing::ButtonShowing;
using testing::CountColour;
using testing::ViewsOf;

class PupilDialogsTest : public testing::ShellTest {
 protected:
  // The shell without its first command: the tests open the dialogs themselves.
  void Open(const AppOptions& options = {}, std::vector<std::string> params = {}) {
    Start(params, options);
    inputState().pending = Event{};
  }
  void MakeCodes(const std::vector<std::string>& codes) {
    for (const auto& c : codes) WriteFile(c + ".sco", std::string(53, '\0'));
  }
  // Left button pressed and released twice at once: a double click.
  void DoubleClick(int x, int y) {
    script.Then([this, x, y] {
      script.Advance(10);
      input::mouse().HostMove(x, y);
    });
    for (int i = 0; i < 2; ++i) {
      script.Then([] { input::mouse().HostButtons(1); });
      script.Then([] { input::mouse().HostButtons(0); });
    }
  }
  // A step that checks the texts of the open input lines, in tree order.
  void ExpectFields(std::vector<std::string> texts) {
    script.Then([texts] {
      std::vector<std::string> shown;
      for (const auto& f : ViewsOf("EditLine")) shown.push_back(f.what.text);
      EXPECT_EQ(shown, texts);
    });
  }
  static CodeList* OpenList() {
    auto lists = ViewsOf("CodeList");
    return lists.empty() ? nullptr : const_cast<CodeList*>(static_cast<const CodeList*>(lists[0].view));
  }
};

TEST_F(PupilDialogsTest, CodeDialogSitsAboveTheCentre) {
  struct Case {
    std::vector<std::string> params;
    int x, y;
  } cases[] = {{{}, 199, 151}, {{"/EGA"}, 199, 86}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.empty() ? "VGA" : "EGA");
    Open({}, c.params);
    script.Then([&c] {
      auto dialogs = ViewsOf("CodeDialog");
      ASSERT_EQ(dialogs.size(), 1u);
      EXPECT_EQ(dialogs[0].what.title, "CODE");
      EXPECT_EQ(dialogs[0].at.x, c.x);
      EXPECT_EQ(dialogs[0].at.y, c.y);
      EXPECT_EQ(dialogs[0].view->width, 240);
      EXPECT_EQ(dialogs[0].view->height, 96);
      auto fields = ViewsOf("EditLine");
      ASSERT_EQ(fields.size(), 1u);
      EXPECT_EQ(fields[0].at.x, c.x + 148);
      EXPECT_EQ(fields[0].at.y, c.y + 32);
      EXPECT_EQ(fields[0].view->width, 8 * 8 + 8);
      EXPECT_TRUE(fields[0].view->Has(Active));
      auto ok = ButtonShowing("   OK   ");
      auto list = ButtonShowing(" Lister ");
      ASSERT_TRUE(ok && list);
      EXPECT_EQ(ok->at.x, c.x + 30);
      EXPECT_EQ(ok->at.y, c.y + 64);
      EXPECT_EQ(list->at.x, c.x + 134);
      EXPECT_EQ(list->at.y, c.y + 64);
      // "Entre ton code : " in dark grey on the face, left of the field.
      EXPECT_GT(CountColour(DarkGrey, c.x + 12, c.y + 37, c.x + 12 + 8 * 15, c.y + 44), 40);
    });
    script.Key(input::kEscape);
    EXPECT_EQ(AskPupilCode(), "");
    app.reset();
  }
}

TEST_F(PupilDialogsTest, TypedCodesAreCapitalsDigitsAndUnderscores) {
  struct Case {
    std::string typed;  // code page 437
    std::vector<uint16_t> keys;
    std::string shown;
  } cases[] = {
      {"anne", {}, "ANNE"},
      {std::string("a-é1_ %b.z/"_cp), {}, "A1_BZ"},
      {"bob", {input::kBackspace}, "BO"},
      {"x", {input::kTab, input::kCtrlY, 127}, "X"},  // Tab and other control keys are ignored
      {"abcdefghij", {}, "ABCDEFGH"},                 // the field holds 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    script.Type(c.typed);
    for (uint16_t k : c.keys) script.Key(k);
    ExpectFields({c.shown});
    script.Key(input::kEnter);
    EXPECT_EQ(AskPupilCode(), c.shown);
    app.reset();
  }
}

TEST_F(PupilDialogsTest, CodeDialogLeftOtherwiseGivesNoCode) {
  struct Case {
    const char* how;
    std::function<void(testing::ScriptHost&)> leave;
  } cases[] = {
      {"Escape", [](testing::ScriptHost& s) { s.Key(input::kEscape); }},
      {"Alt-X", [](testing::ScriptHost& s) { s.Key(input::kAltX); }},
      {"right click", [](testing::ScriptHost& s) {
         s.Then([] { input::mouse().HostMove(300, 180); });
         s.Then([] { input::mouse().HostButtons(2); });
         s.Then([] { input::mouse().HostButtons(0); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Open();
    script.Type("anne");
    c.leave(script);
    EXPECT_EQ(AskPupilCode(), "");
    inputState().pending = Event{};
    app.reset();
  }
  Open();
  script.Key(input::kEnter);  // confirmed empty
  EXPECT_EQ(AskPupilCode(), "");
}

// Neither file counts as a code: one has another extension, the other a dot in its name, which the
// code field would not accept. The code typed afterwards shows that the dialog still takes input
// once the message is closed.
TEST_F(PupilDialogsTest, ListerWithoutCodesSaysSoAndKeepsTheDialog) {
  WriteFile("NOTES.txt", "x");
  WriteFile("A.B.sco", std::string(53, '\0'));  // no code gives that name
  Open();
  script.Key(input::kAltL);
  ExpectMessage(std::string("Pas de codes déjà enregistrés."_cp));
  script.Then([] {
    EXPECT_EQ(ViewsOf("CodeDialog").size(), 1u);
    EXPECT_TRUE(ViewsOf("CodeListDialog").empty());
  });
  script.Type("bob");
  script.Key(input::kEnter);
  EXPECT_EQ(AskPupilCode(), "BOB");
}

TEST_F(PupilDialogsTest, ListHasSixRowsOrTenBeyondSixCodes) {
  struct Case {
    int codes, rows;
  } cases[] = {{1, 6}, {6, 6}, {7, 10}, {12, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    std::vector<std::string> codes;
    for (int i = 0; i < c.codes; ++i) codes.push_back("P" + std::to_string(10 + i));
    MakeCodes(codes);
    Open();
    script.Key(input::kAltL);
    script.Then([&c, codes] {
      auto dialogs = ViewsOf("CodeListDialog");
      ASSERT_EQ(dialogs.size(), 1u);
      const View* d = dialogs[0].view;
      EXPECT_EQ(dialogs[0].what.title, "Codes");
      EXPECT_EQ(dialogs[0].at.x, 500);
      EXPECT_EQ(dialogs[0].at.y, 50);
      EXPECT_EQ(d->width, 92);
      EXPECT_EQ(d->height, 12 * c.rows + 21);
      auto lists = ViewsOf("CodeList");
      ASSERT_EQ(lists.size(), 1u);
      EXPECT_EQ(lists[0].at.x, 504);
      EXPECT_EQ(lists[0].at.y, 69);
      EXPECT_EQ(lists[0].view->width, 64);
      EXPECT_EQ(lists[0].view->height, 12 * c.rows);
      EXPECT_TRUE(lists[0].view->Has(Active));
      auto up = ButtonShowing("\x1e");
      auto down = ButtonShowing("\x1f");
      ASSERT_TRUE(up && down);
      EXPECT_EQ(up->at.x, 500 + 92 - 19);
      EXPECT_EQ(up->at.y, 50 + 19);
      EXPECT_EQ(down->at.x, 500 + 92 - 19);
      EXPECT_EQ(down->at.y, 50 + d->height - 19);
      const auto* list = static_cast<const CodeList*>(lists[0].view);
      ASSERT_EQ(list->codes->Count(), c.codes);
      EXPECT_EQ(list->codes->GetText(1), codes[0]);
    });
    script.Key(input::kEscape);
    script.Key(input::kEscape);
    EXPECT_EQ(AskPupilCode(), "");
    app.reset();
  }
}

// The list is sorted whatever the order or case of the file names: A1, ANNE, BOB. It opens on the
// first row, so one Down reaches ANNE, and choosing it replaces the "zz" already typed instead of
// adding to it.
TEST_F(PupilDialogsTest, ChosenCodeFillsTheFieldAndTheDialogStaysOpen) {
  MakeCodes({"BOB", "A1"});
  WriteFile("anne.sco", std::string(53, '\0'));  // listed in capitals
  Open();
  script.Type("zz");
  script.Key(input::kAltL);
  script.Then([] {
    CodeList* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->codes->GetText(1), "A1");
    EXPECT_EQ(list->codes->GetText(2), "ANNE");
    EXPECT_EQ(list->codes->GetText(3), "BOB");
  });
  script.Key(input::kDown);
  script.Key(input::kEnter);
  script.Then([] {
    EXPECT_TRUE(ViewsOf("CodeListDialog").empty());
    EXPECT_EQ(ViewsOf("CodeDialog").size(), 1u);
  });
  ExpectFields({"ANNE"});
  // The list again, and a double click on the third code.
  script.Key(input::kAltL);
  // Middle of the third row: the list starts at 504, 69 and its rows are 12 high, so 69 + 24 + 6 =
  // 99.
  DoubleClick(504 + 20, 69 + 2 * 12 + 6);
  ExpectFields({"BOB"});
  script.Key(input::kEnter);
  EXPECT_EQ(AskPupilCode(), "BOB");
}

// The current row starts at 1 and moves one row per poll while an arrow is held: three polls on
// the down arrow give 4, then two on the up arrow give 2, which is C11.
TEST_F(PupilDialogsTest, HeldArrowScrollsOnceATick) {
  std::vector<std::string> codes;
  for (int i = 0; i < 12; ++i) codes.push_back("C" + std::to_string(10 + i));
  MakeCodes(codes);
  Open();
  script.Key(input::kAltL);
  uint32_t ticksBefore = 0;
  // Centres of the arrow buttons. Twelve codes open the ten-row list, whose height of 141 places
  // the down arrow.
  const int arrowX = 500 + 92 - 19 + 9, arrowY = 50 + 141 - 19 + 9;
  script.Then([] { input::mouse().HostMove(arrowX, arrowY); });
  // Captures by reference, because the tick count noted here is read again by a later step; the
  // variable outlives both, as the steps run inside the AskPupilCode call below.
  script.Then([&] {
    ticksBefore = script.ticks;
    input::mouse().HostButtons(1);
  });
  for (int i = 0; i < 3; ++i) script.Then([] {});  // three polls with the button held
  script.Then([&] {
    ASSERT_NE(OpenList(), nullptr);
    EXPECT_EQ(OpenList()->current, 4);
    EXPECT_GE(script.ticks - ticksBefore, 3u);
    input::mouse().HostButtons(0);
  });
  script.Then([] { EXPECT_EQ(OpenList()->current, 4); });  // the release adds nothing
  // The up arrow, held twice.
  script.Then([&] {
    script.Advance(10);  // not a double click
    input::mouse().HostMove(arrowX, 50 + 19 + 9);
  });
  script.Then([] { input::mouse().HostButtons(1); });
  for (int i = 0; i < 2; ++i) script.Then([] {});
  script.Then([] {
    EXPECT_EQ(OpenList()->current, 2);
    input::mouse().HostButtons(0);
  });
  script.Key(input::kEnter);
  ExpectFields({"C11"});
  // The field holds C11 by now, yet Escape still gives no code.
  script.Key(input::kEscape);
  EXPECT_EQ(AskPupilCode(), "");
}

TEST_F(PupilDialogsTest, ClickOutsideTheListClosesItInBothPrograms) {
  for (const AppOptions& f : {AppOptions{}, testing::kOtherOptions}) {
    SCOPED_TRACE(f.clickOutsideCancels ? "default options" : "every option turned");
    MakeCodes({"ANNE"});
    Open(f);
    script.Key(input::kAltL);
    script.Then([] { EXPECT_EQ(ViewsOf("CodeListDialog").size(), 1u); });
    script.Click([] { return Point{60, 420}; });
    script.Then([] {
      EXPECT_TRUE(ViewsOf("CodeListDialog").empty());
      EXPECT_EQ(ViewsOf("CodeDialog").size(), 1u);
    });
    ExpectFields({""});
    script.Type("bob");
    script.Key(input::kEnter);
    EXPECT_EQ(AskPupilCode(), "BOB");
    app.reset();
  }
}

// The registration check, as the pupil answers it.
class RegistrationTest : public PupilDialogsTest {
 protected:
  // Queues the answers to the three fields, Tab moving from one to the next and Enter confirming.
  // The yes to the question has to be queued before it.
  void Register(const std::string& surname, const std::string& firstName,
                const std::string& className) {
    script.Type(surname);
    script.Key(input::kTab);
    script.Type(firstName);
    script.Key(input::kTab);
    script.Type(className);
    script.Key(input::kEnter);
  }
  // Names ANNE, so it only suits tests that check that code.
  const std::string question = "Code ANNE inconnu! Inscrire ?";
};

TEST_F(RegistrationTest, KnownCodeAsksNothing) {
  // No step is queued after this, since a known code must return without opening anything.
  MakeCodes({"ANNE"});
  Open();
  EXPECT_EQ(CheckRegistration("ANNE"), Registration::Known);
}

TEST_F(RegistrationTest, ScoreFileBesideTheProgramOnlyIsNotThisDirectorysPupil) {
  // Results are read and written in the current directory only: a pupil whose file lies
  // beside the program alone is offered registration here, so no run is lost.
  fs::create_directory("prog");
  WriteFile("prog/ANNE.sco", std::string(53, '\0'));
  Open();
  // ProgramDir is global and outlives the test, so its value is kept and put back after the check.
  const Text<255> programDir = ProgramDir;
  ProgramDir = (fs::current_path() / "prog/").string();
  ExpectQuestion(question, "INSCRIPTION", false);
  EXPECT_EQ(CheckRegistration("ANNE"), Registration::AskAgain);
  ProgramDir = programDir;
  EXPECT_EQ(Names(), std::vector<std::string>{"prog"});
}

// Both refusals leave the directory empty, but their results differ: No to the question gives
// AskAgain, while Escape in the registration form gives Quit, even with a surname already typed.
TEST_F(RegistrationTest, NoBringsTheCodeDialogBackAndCancelEndsTheRun) {
  Open();
  ExpectQuestion(question, "INSCRIPTION", false);
  EXPECT_EQ(CheckRegistration("ANNE"), Registration::AskAgain);
  ExpectQuestion(question, "INSCRIPTION", true);
  script.Then([] {
    auto dialogs = ViewsOf("RegistrationDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].what.title, "INSCRIPTION");
    EXPECT_EQ(dialogs[0].at.x, (639 - 188) / 2);
    EXPECT_EQ(dialogs[0].at.y, (479 - 176) / 2);
  });
  script.Type("Dupont");
  script.Key(input::kEscape);
  EXPECT_EQ(CheckRegistration("ANNE"), Registration::Quit);
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(RegistrationTest, AllThreeFieldsAreNeeded) {
  Open();
  ExpectQuestion(question, "INSCRIPTION", true);
  script.Then([] {
    auto fields = ViewsOf("EditLine");
    ASSERT_EQ(fields.size(), 3u);
    int x = (639 - 188) / 2, y = (479 - 176) / 2;
    // For each field: offset down from the dialog's top, length in characters, and whether it has
    // the focus at first. The lengths 20, 20 and 10 fit the file's fields of 21, 21 and 11 bytes,
    // each of which starts with a length byte.
    int expected[3][3] = {{48, 20, 1}, {80, 20, 0}, {112, 10, 0}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(fields[i].at.x, x + 8);
      EXPECT_EQ(fields[i].at.y, y + expected[i][0]);
      EXPECT_EQ(fields[i].view->width, 8 * expected[i][1] + 8);
      EXPECT_EQ(fields[i].view->Has(Active), expected[i][2] == 1);
    }
  });
  script.Type("de la Fontaine");
  script.Key(input::kTab);
  script.Type("Léa"_cp);
  script.Key(input::kEnter);
  ExpectMessage("Il faut remplir les 3 rubriques !");
  ExpectFields({"de la Fontaine", std::string("Léa"_cp), ""});
  // After the message the focus is still on the first name, so a single Tab reaches the empty
  // class field. What was typed before is kept.
  script.Key(input::kTab);
  script.Type("cm2");
  script.Key(input::kEnter);
  EXPECT_EQ(CheckRegistration("ANNE"), Registration::Known);
  // The new file must equal a bare header byte for byte, with the class left in small letters:
  // unlike codes, these texts are not turned into capitals.
  PupilHeader expected;
  expected.surname = "de la Fontaine";
  expected.firstName = "Léa"_cp;
  expected.className = "cm2";
  auto bytes = expected.ToBytes();
  EXPECT_EQ(ReadFile("ANNE.sco"), std::string(bytes.begin(), bytes.end()));
}

// The check is for empty fields and does not trim, so a single space in each is enough to
// register.
TEST_F(RegistrationTest, BlanksCountAsContent) {
  Open();
  ExpectQuestion(question, "INSCRIPTION", true);
  Register(" ", " ", " ");
  EXPECT_EQ(CheckRegistration("ANNE"), Registration::Known);
  EXPECT_EQ(fs::file_size("ANNE.sco"), 53u);
}

// A failed write ends in AskAgain, not Quit, so the pupil can try another code, and what already
// bears the name is left alone.
TEST_F(RegistrationTest, FileThatCannotBeMadeRefusesTheCode) {
  fs::create_directory("ANNE.sco");  // a directory is no score file, and none can be made
  Open();
  ExpectQuestion(question, "INSCRIPTION", true);
  Register("Dupont", "Jean", "CE1");
  ExpectMessage(std::string("Code ANNE non valide! Désolé."_cp));
  EXPECT_EQ(CheckRegistration("ANNE"), Registration::AskAgain);
  EXPECT_TRUE(fs::is_directory("ANNE.sco"));
}

TEST_F(RegistrationTest, WhatIsNoCodeIsRefusedWithoutAQuestion) {
  fs::create_directory("sub");
  WriteFile("X.sco", std::string(53, '\0'));
  // From here "../X" leads to a score file that does exist, so a check that merely looked for the
  // file would accept it as known.
  fs::current_path("sub");
  Open();
  // The other cases are an absolute path, a small letter and an empty code, whose message shows
  // two spaces in a row.
  for (std::string code : {"../X", "/tmp/X", "a", ""}) {
    ExpectMessage("Code " + code + std::string(" non valide! Désolé."_cp));
    EXPECT_EQ(CheckRegistration(code), Registration::AskAgain) << code;
  }
  // Back to the top directory, so that Names lists it and shows that nothing was added there or in
  // "sub".
  fs::current_path("..");
  EXPECT_EQ(Names(), (std::vector<std::string>{"X.sco", "sub"}));
  EXPECT_TRUE(fs::is_empty("sub"));
}

}  // namespace
}  // namespace tk
