// What the shell gives the matching program in particular: the About box, and help on
// the exercise's own file rather than on the program's.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/shell/tests/program_e2e.h"

namespace {

using shell_e2e::ClickOn;
using shell_e2e::Scenario;

// Day/month/year of the program file's time stamp, without leading zeros.
std::string ProgramDate() {
  struct stat st {};
  EXPECT_EQ(stat(e2e::ProgramPath("trialien").c_str(), &st), 0);
  std::time_t t = st.st_mtime;
  std::tm local{};
  localtime_r(&t, &local);
  return std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_year + 1900);
}

Scenario Anne() { return shell_e2e::KnownPupilAnne("trialien"); }

TEST(TrialienShellEndToEnd, AboutBoxTellsTheProgramVersionAndDate) {
  Scenario s = Anne();
  e2e::Dump start = s.ShownAfter("");
  const std::vector<std::string> lines{"  Pour Tavelune", "  TRIALIEN 2.0",
                                       "  Exercices de mathématiques", "  pour l'école primaire",
                                       "  " + ProgramDate()};
  for (std::string how : {std::string("key F9\n"), std::string("key Alt-F1\n"),
                          ClickOn(start, "Button", "Au Sujet")}) {
    SCOPED_TRACE(how);
    // Its picture is looked for in the current directory: without it, the text alone.
    e2e::Dump shown = s.ShownAfter(how);
    const e2e::DumpView* box = shown.Find("InfoBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lines, lines);
  }
}

TEST(TrialienShellEndToEnd, AboutBoxWithItsPicture) {
  Scenario s = Anne();
  std::ifstream in(e2e::ProgramPath("Zibelot.xgf"), std::ios::binary);
  ASSERT_TRUE(in) << "the bundled pictures are not beside the program";
  s.Give("Zibelot.xgf", std::string(std::istreambuf_iterator<char>(in), {}));
  e2e::Dump shown = s.ShownAfter("key F9\n");
  EXPECT_EQ(shown.Find("InfoBox"), nullptr);
  const e2e::DumpView* message = shown.Find("PictureMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_NE(message->message.find("  TRIALIEN 2.0"), std::string::npos) << message->message;
}

TEST(TrialienShellEndToEnd, HelpLooksForTheExercisesOwnFile) {
  // There is no help file named after this exercise beside the program: F1 and "  Aide  "
  // both say so.
  Scenario s = Anne();
  s.SetArgs({"absent", "ANNE"});
  e2e::Dump start = s.ShownAfter("");
  for (std::string how : {std::string("key F1\n"), ClickOn(start, "Button", "Aide")}) {
    SCOPED_TRACE(how);
    e2e::Dump shown = s.ShownAfter(how);
    const e2e::DumpView* box = shown.Find("InfoBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, "Ouverture du fichier impossible.");
  }
}

// The exercise file `name` refused: the box says `why` and names the file, and once the
// pupil has read it the program ends rather than show a board of empty cards.
void ExpectRefused(Scenario& s, const std::string& name, const std::string& bytes, const std::string& why) {
  s.SetArgs({"{top}/" + name, "ANNE"});
  s.Give(name, bytes);
  e2e::Dump shown = s.ShownAfter("");
  const e2e::DumpView* box = shown.Find("InfoBox");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->lines.size(), 2u);
  EXPECT_EQ(box->lines[0], why);
  EXPECT_NE(box->lines[1].find(name), std::string::npos) << box->lines[1];
  EXPECT_EQ(s.Play("key Enter\nwait 1\n").run.exitCode, 0);
}

TEST(TrialienShellEndToEnd, AnExerciseFileTooLargeIsRefusedWithAMessage) {
  // Far larger than any exercise file (the reader's bound is tested on /dev/zero too):
  // refused at once and said.
  std::string huge;
  while (huge.size() <= (1u << 20)) huge += "{#1\n2+2\n4\n";
  Scenario s = Anne();
  ExpectRefused(s, "huge.fac", huge, "Fichier trop grand (plus de 1 Mo).");
}

TEST(TrialienShellEndToEnd, PairsPastTheLinesReadAreSaidAndTheProgramEnds) {
  // 16 400 comment lines, then 12 pairs: the list of lines is full before the first pair.
  std::string file;
  for (int i = 0; i < 16400; ++i) file += "{ commentaire }\r\n";
  for (int i = 1; i <= 12; ++i) file += "{#" + std::to_string(i) + "\r\n" + std::to_string(i) + "x2\r\n" + std::to_string(2 * i) + "\r\n";
  Scenario s = Anne();
  ASSERT_NO_FATAL_FAILURE(ExpectRefused(s, "long.fac", file, "Fichier trop long (plus de 16 300 lignes)."));
  // Pairs within the lines read make a full board, as before, without a word.
  std::string fits;
  for (int i = 0; i < 16000; ++i) fits += "{ commentaire }\r\n";
  for (int i = 1; i <= 12; ++i) fits += "{#" + std::to_string(i) + "\r\n" + std::to_string(i) + "x2\r\n" + std::to_string(2 * i) + "\r\n";
  for (int i = 0; i < 400; ++i) fits += "{ commentaire }\r\n";
  s.Give("long.fac", fits);
  EXPECT_EQ(s.ShownAfter("").Find("InfoBox"), nullptr);
}

// What the program shows of one exercise file in each encoding an editor saves: the same
// cards, with their accents, wherever the encoding is certain.
TEST(TrialienShellEndToEnd, EachEncodingShowsTheSameCards) {
  std::u16string text;
  for (int i = 1; i <= 10; ++i) {
    const std::u16string n(1, char16_t(u'0' + i % 10));
    text += u"{#" + n + u"\r\npi\u00E8ce" + n + u"\r\ncarr\u00E9" + n + u"\r\n";
  }
  auto utf16 = [&](bool little) {
    std::string out;
    for (char16_t u : u"\uFEFF" + text) {
      char a = char(u & 0xFF), b = char(u >> 8);
      out += little ? std::string{a, b} : std::string{b, a};
    }
    return out;
  };
  auto single = [&](char e, char egrave) {
    std::string out;
    for (char16_t u : text) out += u == u'\u00E9' ? e : u == u'\u00E8' ? egrave : char(u);
    return out;
  };
  const std::pair<const char*, std::string> files[] = {
      {"UTF-8", single('\0', '\0')},  // replaced below
      {"code page 437", single('\x82', '\x8A')},
      {"Windows-1252", single('\xE9', '\xE8')},
      {"UTF-16 little-endian", utf16(true)},
      {"UTF-16 big-endian", utf16(false)},
  };
  for (auto [label, bytes] : files) {
    SCOPED_TRACE(label);
    if (std::string(label) == "UTF-8") {
      bytes.clear();
      for (char16_t u : text) bytes += u == u'\u00E9' ? "\xC3\xA9" : u == u'\u00E8' ? "\xC3\xA8" : std::string(1, char(u));
    }
    Scenario s = Anne();
    s.SetArgs({"{top}/codage.fac", "ANNE"});
    s.Give("codage.fac", bytes);
    e2e::Dump shown = s.ShownAfter("");
    EXPECT_EQ(shown.Find("InfoBox"), nullptr);
    for (const char* card : {"pièce1", "carré1", "pièce0", "carré0"})
      EXPECT_NE(shown.Find("", card), nullptr) << card;
  }
}

}  // namespace
