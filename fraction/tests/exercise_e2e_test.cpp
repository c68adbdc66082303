// The fractions program played headless from start to end, as a pupil plays it: the pupil
// is identified or registers, types answers into the two fields and validates them, and
// the result reaches the pupil's score file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "tests/support/e2e.h"
#include "tests/support/score_bytes.h"
#include "toolkit/shell/tests/program_e2e.h"

namespace {

using test_support::RecordBytes;

namespace fs = std::filesystem;
using shell_e2e::PupilFile;

// One game in a fresh directory: every Play starts the program from scratch.
class Game {
 public:
  explicit Game(std::vector<std::string> args) : args_(std::move(args)) {}

  void Give(const std::string& name, const std::string& bytes) const { dir_.Write(name, bytes); }
  e2e::RunResult Play(const std::string& script) const {
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (e.path().extension() == ".json" || e.path().extension() == ".png") fs::remove(e.path());
    return e2e::RunScript("fraction", script, dir_, args_);
  }
  e2e::Dump Dumped(const std::string& name) const {
    e2e::Dump d;
    EXPECT_TRUE(e2e::ReadDump(dir_ / name, d)) << "no dump " << name;
    return d;
  }
  bool Has(const std::string& name) const { return fs::exists(dir_ / name); }
  std::string Read(const std::string& name) const { return dir_.Read(name); }
  const e2e::TempDir& dir() const { return dir_; }

 private:
  e2e::TempDir dir_;
  std::vector<std::string> args_;
};

// Where a view of that type showing that text is, as a click there.
struct Place {
  int x = 0, y = 0;
};
Place CentreOf(const e2e::Dump& d, const std::string& type, const std::string& text = "",
               int nth = 0) {
  std::vector<const e2e::DumpView*> all = d.All(type);
  const e2e::DumpView* v = nullptr;
  for (const e2e::DumpView* c : all)
    if (text.empty() || d.Find(type, text) == c) {
      if (nth-- == 0) {
        v = c;
        break;
      }
    }
  EXPECT_NE(v, nullptr) << type << " " << text;
  return v ? Place{v->x + v->w / 2, v->y + v->h / 2} : Place{};
}

// The exercise window's controls, as the first window shows them.
struct Controls {
  Place numerator, denominator, validate;
};

std::string Click(Place p) {
  return "wait 5\nclick " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// Replaces a field's text: a click into it, the old text erased, the new one typed.
std::string Retype(Place field, const std::string& text) {
  std::string s = Click(field) + "key End\n";
  for (int i = 0; i < 5; ++i) s += "key Backspace\n";
  if (!text.empty()) s += "type " + text + "\n";
  return s;
}

// Both fields typed, then "  Valider  " clicked.
std::string Answer(const Controls& c, const std::string& numerator, const std::string& denominator) {
  return Retype(c.numerator, numerator) + Retype(c.denominator, denominator) + Click(c.validate);
}

const std::string kRegister =
    "type anne\nkey Enter\n"                               // an unknown code: INSCRIPTION
    "key Enter\n"                                          // "  OUI  "
    "type Dupont\nkey Tab\ntype Jean\nkey Tab\ntype CE1\nkey Enter\n";

// The controls of the exercise window, as a first run with a known pupil shows them.
Controls FindControls() {
  Game g({"ANNE"});
  g.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
  g.Play("dump first.json\n");
  e2e::Dump d = g.Dumped("first.json");
  Controls c;
  c.numerator = CentreOf(d, "EditLine", "", 0);
  c.denominator = CentreOf(d, "EditLine", "", 1);
  c.validate = CentreOf(d, "ValidateButton", "Valider");
  return c;
}

// A bundled series' expected answers, in file order.
std::vector<std::pair<std::string, std::string>> BundledAnswers(
    const std::string& series = "FRACTION.DAT") {
  std::ifstream in(fs::path(SUITE_BIN_DIR) / series, std::ios::binary);
  std::vector<std::pair<std::string, std::string>> answers;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("F=", 0) == 0) answers.emplace_back();
    if (line.rfind("N=", 0) == 0) answers.back().first = line.substr(2);
    if (line.rfind("D=", 0) == 0) answers.back().second = line.substr(2);
  }
  return answers;
}

// A series named with a folder is read from there.
std::string SeriesPath(const fs::path& target) { return fs::absolute(target).string(); }

const e2e::DumpView* Exercise(const e2e::Dump& d) { return d.Find("ExerciseDialog"); }

// What the first view of that type showed in a dump (all empty when there was none).
struct Seen {
  std::string title, message;
  std::vector<std::string> lines;
};
Seen SeenIn(const Game& g, const std::string& dump, const std::string& type) {
  e2e::Dump d = g.Dumped(dump);
  const e2e::DumpView* v = d.Find(type);
  EXPECT_NE(v, nullptr) << "no " << type << " in " << dump;
  return v ? Seen{v->title, v->message, v->lines} : Seen{};
}

TEST(FractionGame, ANewPupilAnswersRightUnsimplifiedWrongAndWithExpressions) {
  Game g({});
  Controls c = FindControls();
  std::string script = kRegister + "dump start.json\n";
  // 1: 1/2, written as expressions: exact, 5 points.
  script += Answer(c, "3-2", "2*1") + "dump e2.json\n";
  // 2: 1/2 answered 2/4: accepted with the advice, 4 points.
  script += Answer(c, "2", "4") + "dump advice.json\nkey Enter\ndump e3.json\n";
  // 3: 1/4 answered 1/3: wrong, 3 points left; then right: 3 points.
  script += Answer(c, "1", "3") + "dump wrong.json\nkey Enter\ndump again.json\n";
  script += Answer(c, "1", "4") + "dump e4.json\n";
  // 4: 3/4 answered '2*3' over '2^3': 6/8, 4 points.
  script += Answer(c, "2*3", "2^3") + "key Enter\ndump e5.json\n";
  // 5: 1/4 with a decimal comma: badly written, nothing lost; then right: 5 points.
  script += Answer(c, "3,5", "4") + "dump malformed.json\nkey Enter\n";
  script += Answer(c, "1", "4") + "dump e6.json\n";
  // Leaving before the end: asked, answered "  OUI  "; the result is told and written.
  script += "key Alt-X\ndump confirm.json\nkey Enter\ndump result.json\nkey Enter\n";
  e2e::RunResult r = g.Play(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  e2e::Dump start = g.Dumped("start.json");
  EXPECT_EQ(start.views[0].type, "FractionApp");
  EXPECT_EQ(start.views[0].text, "DUPONT JEAN CE1");
  ASSERT_NE(Exercise(start), nullptr);
  EXPECT_EQ(Exercise(start)->title, "Exercice n° 1/20");
  EXPECT_EQ(Exercise(start)->lines, (std::vector<std::string>{"Quelle fraction du disque", "est coloriée ?"}));

  struct Step {
    std::string dump, title, box;  // box: the message shown, "" for none
  } steps[] = {
      {"e2.json", "Exercice n° 2/20", ""},
      {"advice.json", "Exercice n° 2/20", "Pense à simplifier les suivantes ! (-1 point)"},
      {"e3.json", "Exercice n° 3/20", ""},
      {"wrong.json", "Exercice n° 3/20", "Tu as tort."},
      {"again.json", "Exercice n° 3/20", ""},
      {"e4.json", "Exercice n° 4/20", ""},
      {"e5.json", "Exercice n° 5/20", ""},
      {"malformed.json", "Exercice n° 5/20", "Attention, une valeur "},
      {"e6.json", "Exercice n° 6/20", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dump);
    e2e::Dump d = g.Dumped(s.dump);
    ASSERT_EQ(d.All("ExerciseDialog").size(), 1u);
    EXPECT_EQ(Exercise(d)->title, s.title);
    const e2e::DumpView* box = d.Find("InfoBox");
    if (s.box.empty()) {
      EXPECT_EQ(box, nullptr);
    } else {
      ASSERT_NE(box, nullptr);
      EXPECT_NE(box->lines.at(0).find(s.box), std::string::npos) << box->message;
    }
  }
  EXPECT_EQ(SeenIn(g, "wrong.json", "InfoBox").lines,
            (std::vector<std::string>{"Tu as tort.", "", "Essaie encore..."}));
  EXPECT_EQ(SeenIn(g, "malformed.json", "InfoBox").lines,
            (std::vector<std::string>{" Attention, une valeur ", " est mal écrite !", "", " Corrige..."}));
  // A new window starts empty; a wrong answer leaves what was typed.
  e2e::Dump again = g.Dumped("again.json"), next = g.Dumped("e4.json");
  std::vector<const e2e::DumpView*> fields = again.All("EditLine");
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->text, "1");
  EXPECT_EQ(fields[1]->text, "3");
  for (const e2e::DumpView* f : next.All("EditLine")) EXPECT_EQ(f->text, "");

  // 5 + 4 + 3 + 4 + 5 points.
  e2e::Dump confirm = g.Dumped("confirm.json"), end = g.Dumped("result.json");
  const e2e::DumpView* question = confirm.Find("YesNoBox");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->message, "L'exercice n'est pas terminé ! Veux-tu vraiment quitter ?");
  const e2e::DumpView* result = end.Find("InfoBox");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->message, "ECHEC tu n'as que 21 %");
  EXPECT_EQ(g.Read("ANNE.sco"), PupilFile("Dupont", "Jean", "CE1") +
            RecordBytes("", "FRACTION", 1, 21));

  // The journal has the run as it went, byte for byte (the headless clock is fixed): each
  // exercise's answers as typed, with their verdicts, and the points it earned.
  EXPECT_EQ(g.Read("ANNE.jnl"),
            std::string(tk::kJournalHeader) +
                "2027-01-04T09:00:19+01:00;POSTE-TEST;FRACTION;FRACTION.DAT;quitté;21;oui;7;"
                "1 | juste : 3-2 / 2*1 | 5;2 | à simplifier : 2 / 4 | 4;"
                "3 | faux : 1 / 3 | juste : 1 / 4 | 3;4 | à simplifier : 2*3 / 2^3 | 4;"
                "5 | mal écrite : 3,5 / 4 | juste : 1 / 4 | 5\n");
}

TEST(FractionGame, TheWholeBundledSeriesAnsweredRightIsASuccess) {
  Game g({"ANNE"});  // one parameter: the pupil, and the bundled series
  g.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
  Controls c = FindControls();
  std::vector<std::pair<std::string, std::string>> answers = BundledAnswers();
  ASSERT_EQ(answers.size(), 20u);
  std::string script;
  for (size_t i = 0; i < answers.size(); ++i) {
    script += Answer(c, answers[i].first, answers[i].second);
    if (i == 18) script += "dump last.json\nscreenshot last.png\n";
  }
  // After the last one the run ends by itself: no question, the result.
  script += "dump result.json\nscreenshot result.png\nkey Enter\n";
  e2e::RunResult r = g.Play(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");  // every picture was shown
  EXPECT_EQ(SeenIn(g, "last.json", "ExerciseDialog").title, "Exercice n°20/20");
  e2e::Dump result = g.Dumped("result.json");
  EXPECT_EQ(result.Find("YesNoBox"), nullptr);
  ASSERT_NE(result.Find("InfoBox"), nullptr);
  EXPECT_EQ(result.Find("InfoBox")->message, "Exercice réussi à 100 %");
  EXPECT_EQ(g.Read("ANNE.sco"), PupilFile("Dupont", "Jean", "CE1") +
            RecordBytes("", "FRACTION", 1, 100));
  auto journal = shell_e2e::JournalEntries(g.Read("ANNE.jnl"));
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].exercise, "FRACTION.DAT");
  EXPECT_EQ(journal[0].end, "réussi");
  EXPECT_EQ(journal[0].detail.size(), 20u);

  // Under the result the last window still shows its own title, and the dump says what
  // the screen shows: the title's pixels are those of the window when it was shown.
  const e2e::DumpView* window = Exercise(result);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title, "Exercice n°20/20");
  int left = window->x + window->w / 2 - 48, top = window->y + 5;
  int right = left + 16 * 8, bottom = top + 8;  // the white copy one pixel lower right
  ASSERT_GT(result.Find("InfoBox")->y, bottom) << "the result box leaves the title in view";
  e2e::Screenshot shown, ended;
  ASSERT_TRUE(e2e::ReadPng(g.dir() / "last.png", shown));
  ASSERT_TRUE(e2e::ReadPng(g.dir() / "result.png", ended));
  int differing = 0, black = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      differing += shown.At(x, y) != ended.At(x, y);
      black += ended.At(x, y) == 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(black, 100) << "the title is there";
}

// Every other bundled series, answered right from first to last exercise, is a success:
// each picture is found, each expected answer is taken as exact.
class BundledSeries : public testing::TestWithParam<const char*> {};

TEST_P(BundledSeries, AnsweredRightEndsAtAHundred) {
  Game g({GetParam(), "ANNE"});
  g.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
  Controls c = FindControls();
  std::vector<std::pair<std::string, std::string>> answers = BundledAnswers(GetParam());
  ASSERT_GE(answers.size(), 10u);
  ASSERT_LE(answers.size(), 20u);
  std::string script;
  for (const auto& [numerator, denominator] : answers) script += Answer(c, numerator, denominator);
  script += "dump result.json\nkey Enter\n";
  e2e::RunResult r = g.Play(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  e2e::Dump result = g.Dumped("result.json");
  // A message for a simplification or a wrong answer would have stopped the run early.
  ASSERT_NE(result.Find("InfoBox"), nullptr);
  EXPECT_EQ(result.Find("InfoBox")->message, "Exercice réussi à 100 %");
  const std::string count = std::to_string(answers.size());
  ASSERT_NE(Exercise(result), nullptr);
  EXPECT_EQ(Exercise(result)->title, "Exercice n°" + count + "/" + count);
  EXPECT_EQ(g.Read("ANNE.sco"), PupilFile("Dupont", "Jean", "CE1") +
            RecordBytes("", "FRACTION", 1, 100));
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledSeries,
                         testing::Values("FRACTCM2.DAT", "DISQUES.DAT", "BANDES.DAT",
                                         "QUADRIL.DAT", "OBJETS.DAT", "PLUSDUN.DAT",
                                         "EGALES.DAT"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// A series of three exercises whose answer is 1/2 each (34 points), in a folder of its own.
struct ThreeHalves {
  ThreeHalves() {
    std::string series;
    for (const char* f : {"f01.pcx", "f03.pcx", "f04.pcx"}) series += std::string("F=") + f + "\r\nQ=?\r\nN=1\r\nD=2\r\n";
    dir.Write("series.dat", series);
  }
  std::string path() const { return SeriesPath(dir / "series.dat"); }
  e2e::TempDir dir;
};

TEST(FractionGame, UsedUpPointsGiveTheAnswerBoxAndTheSeriesGoesOn) {
  // Three exercises worth 34 points each.
  ThreeHalves files;
  Game played({files.path(), "ANNE"});
  played.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
  Controls c = FindControls();
  std::string script = "dump start.json\n";
  // 34, then 17 after the first wrong answer; the second leaves nothing.
  script += Answer(c, "1", "3") + "key Enter\n" + Answer(c, "2", "3") +
            "dump answer.json\nscreenshot answer.png\nkey Enter\ndump next.json\n";
  script += Answer(c, "1", "2") + Answer(c, "1", "2") + "dump result.json\nkey Enter\n";
  e2e::RunResult r = played.Play(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(SeenIn(played, "start.json", "ExerciseDialog").title, "Exercice n° 1/ 3");
  e2e::Dump answer = played.Dumped("answer.json");
  const e2e::DumpView* box = answer.Find("AnswerBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title, " REPONSE");
  EXPECT_EQ(box->message, "Tu t'es trompé.");
  EXPECT_EQ(box->w, 130);
  EXPECT_EQ(box->h, 96);
  e2e::Screenshot img;
  ASSERT_TRUE(e2e::ReadPng(played.dir() / "answer.png", img));
  EXPECT_GT(img.Count(4, box->x + 5, box->y + 32, box->x + 125, box->y + 39), 40);  // red text
  EXPECT_EQ(SeenIn(played, "next.json", "ExerciseDialog").title, "Exercice n° 2/ 3");
  // 0 + 34 + 34.
  EXPECT_EQ(SeenIn(played, "result.json", "InfoBox").message, "ECHEC tu n'as que 68 %");
  EXPECT_EQ(played.Read("ANNE.sco"), PupilFile("Dupont", "Jean", "CE1") +
            RecordBytes("", "FRACTION", 1, 68));
  auto journal = shell_e2e::JournalEntries(played.Read("ANNE.jnl"));
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].end, "échec");
  EXPECT_EQ(journal[0].score, 68);
  EXPECT_EQ(journal[0].exercise, "series.dat");
  EXPECT_EQ(journal[0].detail, (std::vector<std::string>{"1 | faux : 1 / 3 | faux : 2 / 3 | 0",
                                                         "2 | juste : 1 / 2 | 34",
                                                         "3 | juste : 1 / 2 | 34"}));
}

// Every way a run can end leaves one entry in the journal, and the score file exactly what
// it always had: nothing when there was no point to record.
TEST(FractionGame, EveryEndOfARunIsOneEntryOfTheJournal) {
  ThreeHalves files;
  Controls c = FindControls();
  const std::string header = PupilFile("Dupont", "Jean", "CE1");
  const std::string right = Answer(c, "1", "2");
  struct Case {
    const char* name;
    std::string script;
    bool damaged;  // the score file is cut short of its pupil's name: it is never written
    std::string end, saved;
    int score;
    std::vector<std::string> detail;
    std::string scoreFile;
  } cases[] = {
      {"left before any answer", "key Alt-X\n", false, "abandon", "-", 0, {}, header},
      {"two wrong answers, no point, then left",
       Answer(c, "1", "3") + "key Enter\n" + Answer(c, "2", "3") + "key Enter\nkey Alt-X\n", false,
       "quitté", "-", 0, {"1 | faux : 1 / 3 | faux : 2 / 3 | 0"}, header},
      {"left with points, confirmed", right + "key Alt-X\nkey Enter\nkey Enter\n", false, "quitté",
       "oui", 34, {"1 | juste : 1 / 2 | 34"}, header + RecordBytes("", "FRACTION", 1, 34)},
      {"the whole series right", right + right + right + "key Enter\n", false, "réussi", "oui", 100,
       {"1 | juste : 1 / 2 | 34", "2 | juste : 1 / 2 | 34", "3 | juste : 1 / 2 | 34"},
       header + RecordBytes("", "FRACTION", 1, 100)},
      {"a result that could not be saved", right + right + right + "key Enter\nkey Enter\n", true,
       "réussi", "non", 100,
       {"1 | juste : 1 / 2 | 34", "2 | juste : 1 / 2 | 34", "3 | juste : 1 / 2 | 34"},
       header.substr(0, 40)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Game g({files.path(), "ANNE"});
    g.Give("ANNE.sco", k.damaged ? header.substr(0, 40) : header);
    e2e::RunResult r = g.Play(k.script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(g.Read("ANNE.sco"), k.scoreFile);
    auto journal = shell_e2e::JournalEntries(g.Read("ANNE.jnl"));
    ASSERT_EQ(journal.size(), 1u);
    const tk::JournalEntry& e = journal[0];
    EXPECT_EQ(e.Day(), "2027-01-04");
    EXPECT_EQ(e.offsetMinutes, 60);
    EXPECT_EQ(e.machine, "POSTE-TEST");
    EXPECT_EQ(e.program, "FRACTION");
    EXPECT_EQ(e.exercise, "series.dat");
    EXPECT_EQ(e.end, k.end);
    EXPECT_EQ(e.saved, k.saved);
    EXPECT_EQ(e.score, k.score);
    EXPECT_EQ(e.detail, k.detail);
  }
}

// A save that finds the pupil's lock kept past the wait by a run of another PC: the result
// is not saved (the pupil is told), the run's entry waits beside the journal, bilan counts
// it, and the next run's save puts it into the journal before its own.
TEST(FractionGame, AnEntryWhoseSaveFoundTheLockBusyIsPutInByTheNextRun) {
  ThreeHalves files;
  Controls c = FindControls();
  const std::string right = Answer(c, "1", "2");
  const std::string header = PupilFile("Dupont", "Jean", "CE1");
  Game g({files.path(), "ANNE"});
  g.Give("ANNE.sco", header);
  g.Give(".ANNE.sco.lck", "SALLE-3 4242 1799049600 0123456789abcdef 0\n");
  g.Give("script.txt", right + right + right + "key Enter\nkey Enter\n");
  const std::vector<std::string> args{"--script=script.txt", "--seed=1", files.path(), "ANNE"};
  e2e::RunResult r = e2e::Run(e2e::ProgramPath("fraction"), args, g.dir().path(), {"SUITE_LOCK_WAIT=300"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(g.Read("ANNE.sco"), header);
  EXPECT_FALSE(g.Has("ANNE.jnl"));
  std::vector<std::string> waiting;
  for (const auto& e : fs::directory_iterator(g.dir().path()))
    if (e.path().filename().string().rfind("ANNE-attente-", 0) == 0) waiting.push_back(e.path().filename());
  ASSERT_EQ(waiting.size(), 1u);
  auto kept = shell_e2e::JournalEntries(g.Read(waiting[0]));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].saved, "non");
  EXPECT_EQ(kept[0].score, 100);
  EXPECT_EQ(kept[0].end, "réussi");

  e2e::RunResult b = e2e::Run(e2e::ProgramPath("bilan"), {".", "--journal", "seances.csv"}, g.dir().path());
  EXPECT_EQ(b.exitCode, 0) << b.err;
  const std::string sheet = g.Read("seances.csv");
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 2) << sheet;
  EXPECT_NE(sheet.find(";04/01/2027;"), std::string::npos) << sheet;

  fs::remove(g.dir() / ".ANNE.sco.lck");
  r = e2e::Run(e2e::ProgramPath("fraction"), args, g.dir().path(), {"SUITE_DATE=2027-01-05"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(g.Read("ANNE.sco"), header + RecordBytes("", "FRACTION", 1, 100));
  auto journal = shell_e2e::JournalEntries(g.Read("ANNE.jnl"));
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].Day(), "2027-01-04");
  EXPECT_EQ(journal[0].saved, "non");
  EXPECT_EQ(journal[1].Day(), "2027-01-05");
  EXPECT_EQ(journal[1].saved, "oui");
  EXPECT_FALSE(g.Has(waiting[0]));
}

// A journal that cannot be written (here a folder stands in its name, as a file of another
// account's rights would for the pupil) never loses an entry: the result goes to the score
// file, the entry waits beside the journal, and once the journal can be written the next
// run puts the waiting entries in before its own.
TEST(FractionGame, AnEntryTheJournalCannotTakeWaitsBesideIt) {
  ThreeHalves files;
  Controls c = FindControls();
  const std::string right = Answer(c, "1", "2");
  const std::string header = PupilFile("Dupont", "Jean", "CE1");
  Game g({files.path(), "ANNE"});
  g.Give("ANNE.sco", header);
  fs::create_directory(g.dir() / "ANNE.jnl");
  struct Case {
    const char* name;
    std::string script, end, saved;
  } cases[] = {
      {"the whole series right", right + right + right + "key Enter\n", "réussi", "oui"},
      {"left before any answer", "key Alt-X\n", "abandon", "-"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    e2e::RunResult r = g.Play(k.script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  EXPECT_EQ(g.Read("ANNE.sco"), header + RecordBytes("", "FRACTION", 1, 100));
  std::vector<tk::JournalEntry> waiting;
  for (const auto& e : fs::directory_iterator(g.dir().path()))
    if (e.path().filename().string().rfind("ANNE-attente-", 0) == 0)
      for (auto& entry : shell_e2e::JournalEntries(g.Read(e.path().filename()))) waiting.push_back(entry);
  ASSERT_EQ(waiting.size(), 2u);
  std::sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) { return a.end > b.end; });
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(waiting[i].end, cases[i].end);
    EXPECT_EQ(waiting[i].saved, cases[i].saved);
  }

  fs::remove(g.dir() / "ANNE.jnl");
  e2e::RunResult r = g.Play(right + right + right + "key Enter\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto journal = shell_e2e::JournalEntries(g.Read("ANNE.jnl"));
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[2].saved, "oui");
  for (const auto& e : fs::directory_iterator(g.dir().path()))
    EXPECT_NE(e.path().filename().string().rfind("ANNE-attente-", 0), 0u) << e.path();
}

TEST(FractionGame, TheFirstOfTwoParametersNamesTheSeries) {
  Game g({"FRACTCM2.DAT", "ANNE"});
  g.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
  e2e::RunResult r = g.Play("dump shown.json\n");
  EXPECT_EQ(r.exitCode, 3);  // still running when the script ended
  e2e::Dump d = g.Dumped("shown.json");
  ASSERT_NE(Exercise(d), nullptr);
  EXPECT_EQ(Exercise(d)->title, "Exercice n° 1/16");
  EXPECT_EQ(Exercise(d)->lines, (std::vector<std::string>{"Quelle fraction de la bande", "est coloriée ?"}));
}

// "/EGA" chooses the screen wherever it stands and never names the series: the first of
// the other parameters does when there are two of them.
TEST(FractionGame, OnTheSmallScreenWhereverTheOptionStands) {
  struct Case {
    std::vector<std::string> args;
    std::string title;
  } cases[] = {
      {{"/EGA", "ANNE"}, "Exercice n° 1/20"},
      {{"ANNE", "/EGA"}, "Exercice n° 1/20"},
      {{"FRACTCM2.DAT", "ANNE", "/EGA"}, "Exercice n° 1/16"},
      {{"/EGA", "FRACTCM2.DAT", "ANNE"}, "Exercice n° 1/16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Game g(c.args);
    g.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
    e2e::RunResult r = g.Play("dump shown.json\nscreenshot shown.png\n");
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;  // still running when the script ended
    EXPECT_EQ(r.out, "");  // the pictures fit the screen's mode
    e2e::Dump d = g.Dumped("shown.json");
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.height, 350);
    ASSERT_NE(Exercise(d), nullptr);
    EXPECT_EQ(Exercise(d)->title, c.title);
    EXPECT_EQ(Exercise(d)->y, 70);
    e2e::Screenshot img;
    ASSERT_TRUE(e2e::ReadPng(g.dir() / "shown.png", img));
    EXPECT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 350);
    if (c.title != "Exercice n° 1/20") continue;
    // The disc of the first exercise, white and coloured, inside its box (112..287, 100..268).
    EXPECT_GT(img.Count(15, 112, 100, 287, 268), 3000);
    EXPECT_EQ(img.Count(15, 97, 100, 111, 268), 0);
    // The title picture in its box at the top; cyan on both sides of it.
    EXPECT_LT(img.Count(3, 128, 10, 511, 49), 384 * 40 - 1000);
    EXPECT_EQ(img.Count(3, 0, 0, 127, 60), 128 * 61);
  }
}

TEST(FractionGame, ASeriesThatCannotBeUsedEndsTheProgramWithOneLine) {
  e2e::TempDir files;
  files.Write("empty.dat", "* pas d'exercice\r\nQ=question\r\nN=1\r\nD=2\r\n");
  fs::create_directory(files / "classe.dat");
  std::string huge;
  while (huge.size() <= (1u << 20)) huge += "F=f01.pcx\r\nQ=?\r\nN=1\r\nD=2\r\n";
  files.Write("huge.dat", huge);
  // A launcher tells the failure from a normal end by the status: the system's error code.
  struct Case {
    std::string param, why;
    int exitCode;
    std::string end = "";
    std::string screen = "/VGA";
  } cases[] = {
      {"nothere.dat", "Impossible d'ouvrir le fichier d'exercices ", 2},  // file not found
      {"nothere.dat", "Impossible d'ouvrir le fichier d'exercices ", 2, "", "/EGA"},
      {SeriesPath(files / "empty.dat"), "Aucun exercice dans le fichier ", 13},  // invalid data
      // A folder named as the series is refused as DOS refuses it.
      {SeriesPath(files / "classe.dat"), "Impossible d'ouvrir le fichier d'exercices ", 5},
      // Neither a file far larger than any series nor one without end is read for ever.
      {SeriesPath(files / "huge.dat"), "Impossible de lire le fichier d'exercices ", 13,
       "il dépasse 1 Mo.\n"},
      {SeriesPath("/dev/zero"), "Impossible de lire le fichier d'exercices ", 13,
       "il dépasse 1 Mo.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param + " " + c.screen);
    Game g({c.param, "ANNE", c.screen});
    g.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
    e2e::RunResult r = g.Play("dump shown.json\nkey Enter\n");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.err, "");  // it did not wait for the script
    EXPECT_FALSE(g.Has("shown.json"));
    // A name alone is looked for beside the program, a path is taken as it is.
    std::string path = c.param.find('/') == std::string::npos
                           ? (fs::canonical(SUITE_BIN_DIR) / "").string() + c.param
                           : c.param;
    EXPECT_EQ(r.out.rfind(c.why + path + " : " + c.end, 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(g.Read("ANNE.sco"), PupilFile("Dupont", "Jean", "CE1"));
  }
}

}  // namespace
