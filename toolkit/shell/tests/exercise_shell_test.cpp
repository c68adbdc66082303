#include "toolkit/shell/exercise_shell.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/dos/fault.h"
#include "platform/dos/update_file.h"
#include "platform/host/host.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/button.h"
#include "toolkit/shell/tests/shell_fixture.h"
#include "toolkit/system/files.h"

namespace tk {
namespace {

namespace fs = std::filesystem;
using testing::CountColour;
using testing::ViewsOf;

// A lock's holder as this boot of this PC writes it.
std::string ThisBoot() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string id;
  if (FILE* f = fopen("/proc/sys/kernel/random/boot_id", "r")) {
    char b[64] = {};
    if (fgets(b, sizeof b, f)) id = b;
    fclose(f);
  }
  if (!id.empty() && id.back() == '\n') id.pop_back();
  return std::string(host) + "/" + id;
}

class ExerciseShellTest : public testing::ShellTest {
 protected:
  static void MakePupil(std::string_view code, std::string_view surname = "Dupont",
                        std::string_view firstName = "Jean", std::string_view className = "CE1") {
    PupilHeader pupil;
    pupil.surname = surname;
    pupil.firstName = firstName;
    pupil.className = className;
    ASSERT_TRUE(CreateScoreFile(code, pupil));
  }
  // The shell with ANNE known, without its first command.
  void StartWithAnne(const AppOptions& options = {}) {
    MakePupil("ANNE");
    Start({"ANNE"}, options);
    inputState().pending = Event{};
  }
  void Quit() {
    Event e = Event::MakeCommand(QuitCommand);
    app->OnEvent(e);
  }
  void Restart(const AppOptions& options = {}) {
    app.reset();
    Start({"ANNE"}, options);
    inputState().pending = Event{};
  }
  // The file's record of this program for `exercise`.
  static ScoreRecord Stored(std::string_view exercise = "") {
    ScoreRecord r;
    r.exercise = exercise;
    r.program = ProgramName;
    PupilHeader ignored;
    FindScoreRecord("ANNE", r, ignored);
    return r;
  }
  static std::string Failure(const std::string& n) {
    return "Exercice toujours en cours d'acquisition,\rtu n'as que " + n + " %, (il faut 76%)";
  }
  static std::string Success(const std::string& n) {
    return std::string("Exercice réussi à "_cp) + n + " %";
  }
};

TEST_F(ExerciseShellTest, ScreenFromTheLastOptionAndTheMenuOfEachProgram) {
  struct Case {
    AppOptions options;
    std::vector<std::string> params;
    int height;
    std::vector<std::string> captions;
  } cases[] = {
      {{}, {}, 480, {" Quitte ", "  Aide  ", "  Score ", "Au Sujet"}},
      {{}, {"/VGA", "/EGA"}, 350, {" Quitte ", "  Aide  ", "  Score ", "Au Sujet"}},
      {{}, {"/EGA", "/VGA"}, 480, {" Quitte ", "  Aide  ", "  Score ", "Au Sujet"}},
      {{}, {"/ega"}, 480, {" Quitte ", "  Aide  ", "  Score ", "Au Sujet"}},
      {{.aboutBox = false}, {"/EGA"}, 350, {" Quitte ", "  Aide  ", "  Score "}},
  };
  const struct {
    int x;
    uint16_t command, key;
  } expected[] = {{5, QuitCommand, input::kAltQ},
                  {83, HelpCommand, input::kF1},
                  {161, ShowScoreCommand, input::kAltR},
                  {239, AboutCommand, input::kF9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.params));
    Start(c.params, c.options);
    EXPECT_EQ(app->width, 640);
    EXPECT_EQ(app->height, c.height);
    auto buttons = ViewsOf("Button");
    ASSERT_EQ(buttons.size(), c.captions.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      const auto* b = static_cast<const Button*>(buttons[i].view);
      EXPECT_EQ(b->caption, c.captions[i]);
      EXPECT_EQ(buttons[i].at.x, expected[i].x);
      EXPECT_EQ(buttons[i].at.y, c.height - 22);
      EXPECT_EQ(b->command, expected[i].command);
      EXPECT_EQ(b->hotKey, expected[i].key);
    }
    app.reset();
  }
}

TEST_F(ExerciseShellTest, FirstCommandIdentifiesAKnownPupilOrAsks) {
  MakePupil("ANNE");
  struct Case {
    std::vector<std::string> params;
    uint16_t command;
    std::string code;
  } cases[] = {
      {{}, AskCodeCommand, ""},
      {{"ANNE"}, IdentifyCommand, "ANNE"},
      {{"fichier.fac", "ANNE"}, IdentifyCommand, "ANNE"},
      {{"CLAUDE"}, AskCodeCommand, ""},
      {{"./ANNE"}, AskCodeCommand, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.params));
    Start(c.params);
    EXPECT_EQ(Pending(), c.command);
    EXPECT_EQ(app->pupilCode, c.code);
    EXPECT_EQ(app->answered, 0);
    EXPECT_EQ(app->questionCount, 1);
    EXPECT_EQ(app->Score(), 0);
    EXPECT_EQ(app->current.exercise, "");
    EXPECT_EQ(app->current.program, ProgramName);
    EXPECT_EQ(app->version, "1.0");
    EXPECT_TRUE(app->pupil.surname.empty());
    inputState().pending = Event{};
    app.reset();
  }
}

TEST_F(ExerciseShellTest, IdentificationShowsTheNameAndStartsTheExercise) {
  MakePupil("ANNE", "de la Fontaine", "Léa"_cp, "cm2");
  std::string before = ReadFile("ANNE.sco");
  Start({"ANNE"});
  // Only a to z are raised, so the é stays small, and the class is added as it was typed.
  const std::string shown = std::string("DE LA FONTAINE LéA cm2"_cp);
  // This step runs inside Run(), once the posted command has been handled; the checks could not be
  // made after Run(), when the shell has already been left.
  script.Then([&] {
    EXPECT_EQ(app->exercisesStarted, 1);
    EXPECT_EQ(app->shownName(), shown);
    EXPECT_EQ(app->pupil.firstName, "Léa"_cp);
    ViewDescription d;
    app->Describe(d);
    EXPECT_EQ(d.text, shown);
    // In black, ending 13 pixels before the right edge, centred on the line 480 - 13.
    int left = 640 - 8 * int(shown.size()) - 13;
    // The shown text has 22 characters of 8 pixels, so it starts at 640 - 176 - 13 = 451 and its
    // last column is 626. Its eight rows are 463 to 470; the checks that follow want no black
    // around them.
    EXPECT_GT(CountColour(Black, left, 463, 626, 470), 50);
    EXPECT_EQ(CountColour(Black, left, 455, 639, 462), 0);
    EXPECT_EQ(CountColour(Black, left, 471, 639, 479), 0);
    EXPECT_EQ(CountColour(Black, 627, 455, 639, 479), 0);
    EXPECT_EQ(CountColour(Black, 320, 456, left - 1, 479), 0);  // nothing left of it but the bar
  });
  script.Key(input::kAltX);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(ReadFile("ANNE.sco"), before);  // no point, nothing written
}

// ScoreFileExists only opens the file, so five bytes are enough to make the code known. Reading
// the header then fails, since 5 < 53, and leaves three empty texts. That failure must not stop
// the exercise or change the file.
TEST_F(ExerciseShellTest, UnreadablePupilHeaderShowsNoNameAndTheExerciseStillStarts) {
  WriteFile("ANNE.sco", "short");  // there, but without a header to read
  Start({"ANNE"});
  script.Then([&] {
    EXPECT_EQ(app->exercisesStarted, 1);
    EXPECT_EQ(app->shownName(), "  ");  // three empty texts and their blanks
    EXPECT_TRUE(app->pupil.surname.empty());
    EXPECT_EQ(CountColour(Black, 320, 456, 637, 477), 0);  // nothing written in the bar
  });
  script.Key(input::kAltX);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(ReadFile("ANNE.sco"), "short");
}

// Escape in the code dialog gives no code, so the shell posts QuitCommand itself: the exercise
// never starts and no file is made.
TEST_F(ExerciseShellTest, NoCodeEndsTheRun) {
  Start();
  script.Key(input::kEscape);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(app->exercisesStarted, 0);
  EXPECT_EQ(app->commands, (std::vector<uint16_t>{AskCodeCommand, QuitCommand}));
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// ReportPoints returns the answers still expected, questionCount less answered: 3 - 1 = 2, then 1,
// then 0. Negative points count too, so the score is 40 - 5 + 30 = 65.
TEST_F(ExerciseShellTest, ReportedPointsAddUpAndAnswersCountDown) {
  StartWithAnne();
  app->questionCount = 3;
  EXPECT_EQ(app->ReportPoints(40), 2);
  EXPECT_EQ(app->ReportPoints(-5), 1);
  EXPECT_EQ(app->ReportPoints(30), 0);
  EXPECT_EQ(app->Score(), 65);
  EXPECT_EQ(app->answered, 3);
  // The program's own OnEvent saw each one, with the answers still expected.
  EXPECT_EQ(app->stillExpected, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(Pending(), 0);  // handed over directly, never posted
}

TEST_F(ExerciseShellTest, TheProgramsHookKeepsTheScore) {
  struct Case {
    bool ownHooks;
    int score;
  } cases[] = {{false, 130}, {true, 100}};
  for (const Case& c : cases) {
    StartWithAnne();
    app->ownHooks = c.ownHooks;
    app->questionCount = 3;
    app->ReportPoints(60);
    app->ReportPoints(70);
    EXPECT_EQ(app->Score(), c.score);
    app.reset();
    fs::remove("ANNE.sco");
  }
}

TEST_F(ExerciseShellTest, QuitWithoutPointsAsksNothingAndWritesNothing) {
  struct Case {
    const char* what;
    std::vector<int> reports;
    bool pupil;
  } cases[] = {{"before any answer", {}, true},
               {"answers worth nothing", {0, 0}, true},
               {"no pupil", {50}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithAnne();
    std::string before = ReadFile("ANNE.sco");
    app->questionCount = 5;
    if (!c.pupil) app->pupilCode.Clear();
    for (int p : c.reports) app->ReportPoints(p);
    Quit();  // a question or a message would wait for the steps this test has not given
    EXPECT_EQ(app->endState, 2);
    EXPECT_EQ(ReadFile("ANNE.sco"), before);
    app.reset();
    fs::remove("ANNE.sco");
  }
}

TEST_F(ExerciseShellTest, UnfinishedExerciseAsksBeforeLeaving) {
  StartWithAnne();
  app->questionCount = 12;
  // Five of twelve answers at 8 points give 40: a score worth saving in an exercise that is not
  // finished, which is what brings up the question.
  for (int i = 0; i < 5; ++i) app->ReportPoints(8);
  const std::string question =
      std::string("L'exercice n'est pas terminé ! Veux-tu vraiment quitter ?"_cp);
  ExpectQuestion(question, "Confirmation", false);
  Quit();
  EXPECT_EQ(app->endState, 0);  // the run goes on
  EXPECT_EQ(Stored().attempts, 0);
  // Refusing must change nothing: the second try still reports 40, and the file gets one attempt,
  // not two.
  ExpectQuestion(question, "Confirmation", true);
  ExpectMessage(Failure("40"));
  Quit();
  EXPECT_EQ(app->endState, 2);
  EXPECT_EQ(Stored().attempts, 1);
  EXPECT_EQ(Stored().best, 40);
}

TEST_F(ExerciseShellTest, FinishedRunTellsTheResultWithTheProgramsFailureText) {
  struct Case {
    bool ownHooks;
    int score;
    std::string message;
  } cases[] = {
      {false, 75, Failure("75")},
      {false, 76, Success("76")},
      {false, 5, Failure(" 5")},
      {true, 75, "Pas encore : 75"},
      {true, 76, Success("76")},
      {true, 100, Success("100")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    StartWithAnne();
    app->ownHooks = c.ownHooks;
    app->ReportPoints(c.score);
    EXPECT_EQ(app->Succeeded(), c.score >= 76);
    ExpectMessage(c.message);
    Quit();
    EXPECT_EQ(app->endState, 2);
    EXPECT_EQ(Stored().attempts, 1);
    EXPECT_EQ(Stored().best, c.score);
    app.reset();
    fs::remove("ANNE.sco");
  }
}

// Three runs on one key: 80 is stored with 1 attempt, 60 raises the attempts to 2 but leaves 80,
// and 90 gives 3 and 90. The record of "OTHER" has the same exercise, so it shows that the program
// is part of the key.
TEST_F(ExerciseShellTest, LaterRunsCountAttemptsAndKeepTheBest) {
  MakePupil("ANNE");
  ScoreRecord other;
  other.exercise = "addition";
  other.program = "OTHER";
  other.attempts = 3;
  other.best = 50;
  ASSERT_EQ(SaveScoreRecord("ANNE", other), ScoreFileResult::Ok);
  Start({"ANNE"});
  inputState().pending = Event{};
  struct Run {
    int score, attempts, best;
  } runs[] = {{80, 1, 80}, {60, 2, 80}, {90, 3, 90}};
  for (const Run& r : runs) {
    SCOPED_TRACE(r.score);
    // The exercise is half of the record's key, and a new shell starts with it empty, so it has to
    // be set again in each run before the result is saved.
    app->current.exercise = "addition";
    app->ReportPoints(r.score);
    ExpectMessage(r.score >= 76 ? Success(IntToText(r.score, 2).str()) : Failure("60"));
    Quit();
    EXPECT_EQ(Stored("addition").attempts, r.attempts);
    EXPECT_EQ(Stored("addition").best, r.best);
    // A new shell also brings the score back to 0; otherwise the 60 of the second run would be
    // added to the 80 of the first.
    Restart();
  }
  // The copy provides the key only: the search clears its 3 and 50 first, so the values checked
  // below come from the file.
  ScoreRecord kept = other;
  PupilHeader ignored;
  FindScoreRecord("ANNE", kept, ignored);
  EXPECT_EQ(kept.attempts, 3);
  EXPECT_EQ(kept.best, 50);
  // 53 + 2 * 22 = 97 bytes: the three runs overwrote one record instead of adding three.
  EXPECT_EQ(fs::file_size("ANNE.sco"), 53u + 2 * 22);
}

// Whatever stops the save, the pupil is told the result and that it was not saved, and
// the file stays as it was.
TEST_F(ExerciseShellTest, AResultThatCannotBeSavedIsSaidSo) {
  const std::string kHead = std::string("Attention : ton résultat n'a pas été enregistré !\r\rLe fichier ANNE.sco"_cp);
  const std::string kTail(".\rPréviens ton maître ou ta maîtresse."_cp);
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string_view reason;
  } cases[] = {
      {"damaged", [] { WriteFile("ANNE.sco", "too short"); }, " n'a pas pu être lu"_cp},
      {"vanished", [] { fs::remove("ANNE.sco"); }, " est introuvable ou protégé"_cp},
      {"a link", [] { fs::rename("ANNE.sco", "elsewhere"); fs::create_symlink("elsewhere", "ANNE.sco"); },
       " est introuvable ou protégé"_cp},
      {"read error", [] { dos::fault::Arm(6, EIO); }, " n'a pas pu être lu"_cp},
      {"locked by a live run",
       [] {
         dos::SetLockBounds(100, 10000);
         // The process that started the tests is alive: its lock is not taken as left by a
         // crash.
         char host[256] = {};
         gethostname(host, sizeof host - 1);
         WriteFile(".ANNE.sco.lck", std::string(host) + " " + std::to_string(getppid()) + " 0 x\n");
       },
       " est occupé par un autre poste"_cp},
      {"locked by a live run of this PC",
       [] {
         dos::SetLockBounds(100, 10000);
         WriteFile(".ANNE.sco.lck", ThisBoot() + " " + std::to_string(getppid()) + " 0 x\n");
       },
       " est occupé par un autre programme de ce poste"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithAnne();
    c.prepare();
    std::string before = fs::exists("ANNE.sco") ? ReadFile("ANNE.sco") : "";
    app->ReportPoints(80);
    ExpectMessage(Success("80"));
    ExpectMessage(kHead + std::string(c.reason) + kTail);
    Quit();
    dos::fault::Disarm();
    dos::SetLockBounds(15000, 10000);
    EXPECT_EQ(app->endState, 2);
    if (!before.empty()) {
      EXPECT_EQ(ReadFile("ANNE.sco"), before);
    }
    for (const char* name : {"ANNE.sco", "elsewhere", ".ANNE.sco.lck"}) fs::remove(name);
    app.reset();
  }
}

// Forwards to the host in use and keeps what the screen says each time the frame is shown,
// when it holds `wanted`.
class FrameSpy : public host::Host {
 public:
  FrameSpy(host::Host& inner, std::string wanted) : inner_(inner), wanted_(std::move(wanted)) {}
  bool OpenDisplay() override { return inner_.OpenDisplay(); }
  void CloseDisplay() override { inner_.CloseDisplay(); }
  void Pump() override {
    inner_.Pump();
    if (host::dumpProvider() && host::dumpProvider()().find(wanted_) != std::string::npos) ++seen;
  }
  void Wait() override { inner_.Wait(); }
  void WaitTick() override { inner_.WaitTick(); }
  uint32_t Ticks() override { return inner_.Ticks(); }
  void AtInputPoint() override { inner_.AtInputPoint(); }
  host::WallTime Now() override { return inner_.Now(); }
  std::string MachineName() override { return inner_.MachineName(); }
  int seen = 0;

 private:
  host::Host& inner_;
  std::string wanted_;
};

// A save kept waiting by another run of this PC says so in the bottom bar after about a
// second, where the pupil's name was; the name comes back and the result is saved.
TEST_F(ExerciseShellTest, ASaveThatWaitsSaysSoThenSaves) {
  StartWithAnne();
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    usleep(1500 * 1000);
    unlink(".ANNE.sco.lck");
    _exit(0);
  }
  WriteFile(".ANNE.sco.lck", ThisBoot() + " " + std::to_string(holder) + " 0 x\n");
  app->ReportPoints(80);
  ExpectMessage(Success("80"));
  host::Host& original = host::current();
  FrameSpy spy(original, "Enregistrement de ton résultat...");
  host::Install(&spy);
  Quit();
  host::Install(&original);
  waitpid(holder, nullptr, 0);
  EXPECT_GT(spy.seen, 0) << "the wait was never shown";
  EXPECT_GE(dos::LastUpdate().waited, 1.0);
  EXPECT_LT(dos::LastUpdate().waited, 5.0);
  ViewDescription shown;
  app->Describe(shown);
  EXPECT_EQ(shown.text, app->shownName().str());  // the notice is gone
  ScoreRecord kept;
  kept.program = ProgramName;
  PupilHeader ignored;
  FindScoreRecord("ANNE", kept, ignored);
  EXPECT_EQ(kept.attempts, 1);
  EXPECT_EQ(kept.best, 80);
}

TEST_F(ExerciseShellTest, ScoreCountsTheRunInProgress) {
  struct Case {
    const char* what;
    bool file;
    int storedAttempts, storedBest, score;
    std::string message;
  } cases[] = {
      {"first run", true, 0, 0, 0,
       "Score actuel:      0\rNombre d'essais:   1\rScore Inscrit:     0"},
      {"third run", true, 2, 80, 30,
       "Score actuel:     30\rNombre d'essais:   3\rScore Inscrit:    80"},
      {"no file", false, 0, 0, 100,
       "Score actuel:     100\rNombre d'essais:   1\rScore Inscrit:     0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartWithAnne();
    if (c.storedAttempts) {
      ScoreRecord r;
      r.program = ProgramName;
      r.attempts = int16_t(c.storedAttempts);
      r.best = int16_t(c.storedBest);
      ASSERT_EQ(SaveScoreRecord("ANNE", r), ScoreFileResult::Ok);
    }
    if (!c.file) fs::remove("ANNE.sco");
    app->questionCount = 2;
    if (c.score) app->ReportPoints(c.score);
    ExpectMessage(c.message);
    Event e = Event::MakeCommand(ShowScoreCommand);
    app->OnEvent(e);
    EXPECT_TRUE(e.IsCommand(ShowScoreCommand));  // left for the program
    app.reset();
    fs::remove("ANNE.sco");
  }
}

TEST_F(ExerciseShellTest, KeysPostTheirCommands) {
  struct Case {
    AppOptions options;
    uint16_t key, command;
    bool keyStays;  // false when a menu button takes it as its hot key
  } cases[] = {
      {{}, input::kF1, HelpCommand, false},
      {{}, input::kAltF1, AboutCommand, true},
      {{}, input::kAltI, ScoreListCommand, true},
      {{}, input::kAltR, ShowScoreCommand, false},
      {{}, input::kAltQ, QuitCommand, false},
      {{}, input::kF9, AboutCommand, false},
      {{.aboutBox = false}, input::kF9, 0, true},
      {{.aboutBox = false}, input::kAltF1, AboutCommand, true},
      {{.aboutBox = false}, input::kF1, HelpCommand, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    StartWithAnne(c.options);
    Event e = Event::MakeKey(c.key);
    app->OnEvent(e);
    EXPECT_EQ(Pending(), c.command);
    EXPECT_EQ(e.kind == KeyPress, c.keyStays);
    inputState().pending = Event{};
    app.reset();
    fs::remove("ANNE.sco");
  }
}

TEST_F(ExerciseShellTest, AboutBoxOnlyWhenTheProgramHasOne) {
  StartWithAnne();
  // Without its picture in the current directory, the text alone.
  ExpectMessage("  Pour Tavelune\r  " + ProgramName.str() + " 1.0\r" +
                std::string("  Exercices de mathématiques\r  pour l'école primaire\r  "_cp) +
                BuildDate().str());
  Event e = Event::MakeCommand(AboutCommand);
  app->OnEvent(e);
  EXPECT_TRUE(e.IsCommand(AboutCommand));
  Restart({.aboutBox = false});
  Event f = Event::MakeCommand(AboutCommand);
  app->OnEvent(f);  // nothing: a box would wait for steps this test has not given
  EXPECT_TRUE(ViewsOf("InfoBox").empty());
}

// ScoreListCommand lists the records of every program, while BrowseScores keeps those of this
// program. Both records have the same exercise, so only the program name tells the rows apart.
TEST_F(ExerciseShellTest, ScoreBrowserOverAllRecordsOrThisProgramsOnly) {
  StartWithAnne();
  for (const std::string& program : {std::string("OTHER"), ProgramName.str()}) {
    ScoreRecord r;
    r.exercise = "addition";
    r.program = program;
    r.attempts = 2;
    r.best = 70;
    ASSERT_EQ(SaveScoreRecord("ANNE", r), ScoreFileResult::Ok);
  }
  // The row of the k-th record kept, from the third line of the page on.
  auto rowsShown = [](std::vector<std::string> programs) {
    auto pages = ViewsOf("ScorePage");
    ASSERT_EQ(pages.size(), 1u);
    for (size_t k = 0; k < programs.size(); ++k)
      EXPECT_EQ(pages[0].what.lines[2 + k].substr(3, programs[k].size()), programs[k]);
    EXPECT_EQ(pages[0].what.lines[2 + programs.size()].substr(2).find_first_not_of(' '),
              std::string::npos);
  };
  script.Then([&] { rowsShown({"OTHER", ProgramName.str()}); });
  script.Key(input::kEnter);
  Event e = Event::MakeCommand(ScoreListCommand);
  app->OnEvent(e);
  EXPECT_EQ(e.kind, Nothing);
  script.Then([&] { rowsShown({ProgramName.str()}); });
  script.Key(input::kEnter);
  app->BrowseScores();
  // Without a score file: the browser says so, Alt-I shows nothing.
  fs::remove("ANNE.sco");
  // The two ways in differ on failure: BrowseScores shows the page's error text, while the command
  // opens nothing and gives no message.
  ExpectMessage("Fichier score inaccessible.");
  app->BrowseScores();
  Event again = Event::MakeCommand(ScoreListCommand);
  app->OnEvent(again);  // a window would wait for steps this test has not given
  EXPECT_TRUE(ViewsOf("ScoreBrowser").empty());
}

TEST(BuildDateTest, DayMonthYearOfTheProgramsOwnFile) {
  struct stat st {};
  ASSERT_EQ(stat("/proc/self/exe", &st), 0);
  // The file's time as its directory entry keeps it, in two-second steps.
  std::time_t t = st.st_mtime;
  std::tm local{};
  localtime_r(&t, &local);
  // tm_mon counts from 0 and tm_year from 1900. Day and month are written without a leading zero,
  // which the pattern below also requires.
  std::string expected = std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1) +
                         "/" + std::to_string(local.tm_year + 1900);
  EXPECT_EQ(BuildDate(), expected);
  EXPECT_TRUE(std::regex_match(BuildDate().str(), std::regex("[1-9][0-9]?/[1-9][0-9]?/[0-9]{4}")));
}

TEST_F(ExerciseShellTest, BottomBarIsARaisedGreyBand) {
  Start();
  inputState().pending = Event{};
  app->PaintBottomBar();
  const int top = 480 - 26;
  // The band has 26 rows, 454 to 479, with edges two pixels thick. The lit row is 639 wide because
  // the last column belongs to the shaded right edge, and 637 one row further in. What remains
  // inside is 636 by 22 pixels of plain grey.
  EXPECT_EQ(CountColour(White, 0, top, 638, top), 639);          // lit top edge
  EXPECT_EQ(CountColour(White, 1, top + 1, 637, top + 1), 637);
  EXPECT_EQ(CountColour(DarkGrey, 0, 479, 639, 479), 640);       // shaded bottom edge
  EXPECT_EQ(CountColour(DarkGrey, 639, top, 639, 479), 26);      // and right edge
  EXPECT_EQ(CountColour(LightGrey, 2, top + 2, 637, 477), 636 * 22);
  EXPECT_EQ(CountColour(Black, 0, 0, 639, top - 1), 640 * top);  // nothing above it
}

}  // namespace
}  // namespace tk
