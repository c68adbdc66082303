// The pupil's identification and the shell's menu in a real program run headless, as a
// pupil goes through them. Built into the tests of each program (SHELL_PROGRAM).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "toolkit/shell/tests/program_e2e.h"

namespace {

namespace fs = std::filesystem;
using shell_e2e::ClickOn;
using shell_e2e::PupilFile;
using shell_e2e::Scenario;

const std::string kProgram = SHELL_PROGRAM;

std::string Cp437(std::string_view s) { return std::string(s); }

TEST(PupilEndToEnd, NewPupilRegistersAndIsShown) {
  Scenario s(kProgram);
  // Typed in lower case, shown in capitals.
  std::string script = "type anne\n";
  e2e::Dump typed = s.ShownAfter(script);
  const e2e::DumpView* dialog = typed.Find("CodeDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title, "CODE");
  const e2e::DumpView* field = typed.Find("EditLine");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text, "ANNE");

  // An unknown code: the question.
  script += "key Enter\n";
  e2e::Dump asked = s.ShownAfter(script);
  const e2e::DumpView* question = asked.Find("YesNoBox");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->title, "INSCRIPTION");
  EXPECT_EQ(question->message, "Code ANNE inconnu! Inscrire ?");

  // "NON": the code dialog comes back, empty, and nothing is written.
  {
    shell_e2e::Outcome o = s.Play(script + ClickOn(asked, "Button", "NON") + "dump shown.json\n");
    ASSERT_TRUE(o.dumped);
    EXPECT_EQ(o.dump.Find("YesNoBox"), nullptr);
    ASSERT_NE(o.dump.Find("CodeDialog"), nullptr);
    ASSERT_NE(o.dump.Find("EditLine"), nullptr);
    EXPECT_EQ(o.dump.Find("EditLine")->text, "");
    EXPECT_FALSE(o.Has("ANNE.sco"));
  }

  // "OUI": the registration dialog; without a class it is not accepted.
  script += ClickOn(asked, "Button", "OUI");
  e2e::Dump registering = s.ShownAfter(script);
  const e2e::DumpView* form = registering.Find("RegistrationDialog");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->title, "INSCRIPTION");
  EXPECT_EQ(registering.All("EditLine").size(), 3u);
  script += "type Dupont\nkey Tab\ntype Jean\nkey Enter\n";
  {
    shell_e2e::Outcome o = s.Play(script + "dump shown.json\n");
    ASSERT_TRUE(o.dumped);
    const e2e::DumpView* box = o.dump.Find("InfoBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, "Il faut remplir les 3 rubriques !");
    EXPECT_NE(o.dump.Find("RegistrationDialog"), nullptr);
    EXPECT_FALSE(o.Has("ANNE.sco"));
  }

  // The class given: the score file is made and the pupil shown; leaving at once writes
  // nothing more.
  script += "key Enter\nkey Tab\ntype CE1\nkey Enter\ndump shown.json\nkey Alt-X\n";
  shell_e2e::Outcome done = s.Play(script);
  EXPECT_EQ(done.run.exitCode, 0) << done.run.err;
  ASSERT_TRUE(done.dumped);
  EXPECT_EQ(done.dump.Find("RegistrationDialog"), nullptr);
  EXPECT_EQ(done.dump.views[0].text, "DUPONT JEAN CE1");
  EXPECT_EQ(done.Read("ANNE.sco"), PupilFile("Dupont", "Jean", "CE1"));
}

TEST(PupilEndToEnd, CodeOnTheCommandLineSkipsTheDialog) {
  Scenario s(kProgram, {"ANNE"});  // after the exercise file: the second parameter
  const std::string pupil = PupilFile("de la Fontaine", Cp437("Léa"_cp), "cm2");
  s.Give("ANNE.sco", pupil);
  shell_e2e::Outcome o = s.Play("dump shown.json\nscreenshot shown.png\nkey Alt-X\n");
  EXPECT_EQ(o.run.exitCode, 0) << o.run.err;
  ASSERT_TRUE(o.dumped);
  EXPECT_EQ(o.dump.Find("CodeDialog"), nullptr);
  EXPECT_EQ(o.dump.views[0].text, "DE LA FONTAINE LéA cm2");
  e2e::Screenshot img;
  ASSERT_TRUE(e2e::ReadPng(o.cwd / "shown.png", img));
  // The name in black at the right of the bottom bar, ending 13 pixels before the edge.
  int left = 640 - 8 * 22 - 13;
  EXPECT_GT(img.Count(0, left, 463, 626, 470), 50);
  EXPECT_EQ(img.Count(0, 627, 455, 637, 477), 0);
  EXPECT_EQ(o.Read("ANNE.sco"), pupil);  // left without a point: unchanged
}

TEST(PupilEndToEnd, ListerShowsTheCodesOrSaysThereAreNone) {
  struct Case {
    int codes;
    int listHeight;
  } cases[] = {{0, 0}, {6, 72}, {7, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    Scenario s(kProgram);
    for (int i = 0; i < c.codes; ++i) s.Give("P" + std::to_string(i) + ".sco", PupilFile("a", "b", "c"));
    e2e::Dump start = s.ShownAfter("");
    std::string script = ClickOn(start, "Button", "Lister");
    e2e::Dump shown = s.ShownAfter(script);
    if (c.codes == 0) {
      const e2e::DumpView* box = shown.Find("InfoBox");
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->message, "Pas de codes déjà enregistrés.");
      // Closed, it leaves the code dialog open.
      e2e::Dump after = s.ShownAfter(script + "key Enter\n");
      EXPECT_EQ(after.Find("InfoBox"), nullptr);
      EXPECT_NE(after.Find("CodeDialog"), nullptr);
      continue;
    }
    const e2e::DumpView* window = shown.Find("CodeListDialog");
    const e2e::DumpView* list = shown.Find("CodeList");
    ASSERT_TRUE(window && list);
    EXPECT_EQ(window->title, "Codes");
    EXPECT_EQ(list->h, c.listHeight);
    EXPECT_EQ(window->h, c.listHeight + 21);
    // The second code chosen and accepted: it fills the field, the dialog stays.
    e2e::Dump chosen = s.ShownAfter(script + "key Down\nkey Enter\n");
    EXPECT_EQ(chosen.Find("CodeListDialog"), nullptr);
    ASSERT_NE(chosen.Find("CodeDialog"), nullptr);
    EXPECT_EQ(chosen.Find("EditLine")->text, "P1");
  }
}

TEST(PupilEndToEnd, OnlyAPupilCodeIsEverTakenFromTheCommandLine) {
  // Score files outside the program's current directory ("work"), each named by a
  // parameter that is no pupil code.
  struct Case {
    std::string param, file;
  } cases[] = {
      {"../x", "x.sco"},
      {"{top}/a", "a.sco"},
      {"w/../../b", "b.sco"},
      {"ANNE.sco", "ANNE.sco.sco"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Scenario s(kProgram, {c.param});
    const std::string pupil = PupilFile("Dupont", "Jean", "CE1");
    s.Give(c.file, pupil);
    if (c.file == "ANNE.sco.sco") s.Give("work/" + c.file, pupil);
    s.Give("work/readme.txt", "x");
    s.RunIn("work");
    shell_e2e::Outcome o = s.Play("dump shown.json\nkey Alt-X\n");
    EXPECT_EQ(o.run.exitCode, 0) << o.run.err;
    ASSERT_TRUE(o.dumped);
    EXPECT_NE(o.dump.Find("CodeDialog"), nullptr);  // asked for a code instead
    EXPECT_EQ(o.dump.views[0].text, "");
    EXPECT_EQ(o.Read(c.file), pupil);
    EXPECT_EQ(std::distance(fs::directory_iterator(o.cwd), fs::directory_iterator()),
              c.file == "ANNE.sco.sco" ? 2 : 1);
  }
}

TEST(PupilEndToEnd, QuittingBeforeAnyPointEndsAtOnce) {
  Scenario s(kProgram, {"ANNE"});
  const std::string pupil = PupilFile("Dupont", "Jean", "CE1");
  s.Give("ANNE.sco", pupil);
  e2e::Dump start = s.ShownAfter("");
  // The click ends the program: a question or a message would outlive the script.
  shell_e2e::Outcome o = s.Play(ClickOn(start, "Button", "Quitte"));
  EXPECT_EQ(o.run.exitCode, 0) << o.run.err;
  EXPECT_EQ(o.Read("ANNE.sco"), pupil);
}

TEST(PupilEndToEnd, ScoreShowsTheRunAndTheFile) {
  Scenario s(kProgram, {"ANNE"});
  s.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
  e2e::Dump start = s.ShownAfter("");
  e2e::Dump shown = s.ShownAfter(ClickOn(start, "Button", "Score"));
  const e2e::DumpView* box = shown.Find("InfoBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->lines, (std::vector<std::string>{"Score actuel:      0", "Nombre d'essais:   1",
                                                   "Score Inscrit:     0"}));
  // Alt-I: the pupil's records.
  e2e::Dump scores = s.ShownAfter("key Alt-I\n");
  const e2e::DumpView* browser = scores.Find("ScoreBrowser");
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->title, "SCORES");
}

}  // namespace
