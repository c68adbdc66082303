#include "toolkit/shell/exercise_shell.h"

#include <algorithm>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/update_file.h"
#include "platform/input/keyboard.h"
#include "platform/graph/graph.h"
#include "platform/host/audio.h"
#include "platform/input/keys.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/controls/radio/picture_message.h"
#include "toolkit/help/help_window.h"
#include "toolkit/shell/journal.h"
#include "toolkit/shell/pupil_code_dialog.h"
#include "toolkit/shell/pupil_identity.h"
#include "toolkit/shell/pupil_registration.h"
#include "toolkit/shell/score_page.h"
#include "toolkit/system/files.h"
#include "toolkit/system/random.h"

namespace tk {

namespace {

// "/EGA" and "/VGA" choose the screen (exact comparison; the last one wins).
int DriverChoice() {
  // The base class needs the screen before any member of the shell exists, so this works from the
  // command line alone.
  int choice = graph::kDetect;
  for (int i = 1; i <= platform::ParamCount(); ++i) {
    std::string p = platform::ParamStr(i);
    if (p == "/EGA") choice = graph::kEga;
    if (p == "/VGA") choice = graph::kVga;
  }
  return choice;
}

struct MenuButton {
  int x;
  uint16_t command;
  std::string_view caption;
  uint16_t hotKey;
};
constexpr MenuButton kMenu[] = {
    {5, QuitCommand, " Quitte ", input::kAltQ},
    {83, HelpCommand, "  Aide  ", input::kF1},
    {161, ShowScoreCommand, "  Score ", input::kAltR},
};
constexpr MenuButton kAboutButton{239, AboutCommand, "Au Sujet", input::kF9};

// The keys the shell turns into commands (the key itself is left for others).
uint16_t CommandOfKey(uint16_t code) {
  switch (code) {
    case input::kF1: return HelpCommand;
    case input::kAltF1: return AboutCommand;
    case input::kAltI: return ScoreListCommand;
    default: return 0;
  }
}

Str Joined(std::initializer_list<std::string_view> parts) {
  Str text;
  for (std::string_view p : parts) text.Append(p);
  return text;
}

// Why the pupil's result could not be saved, for the pupil (and the teacher called).
Str NotSavedText(std::string_view code, ScoreFileResult why) {
  if (why == ScoreFileResult::Unsure)
    return Joined({"Attention : ton résultat n'a peut-être pas été enregistré !\r\rLe fichier "_cp,
                   ScoreFileName(code), " a été écrit mais le dossier n'a pas pu être confirmé "
                   "sur le disque"_cp, ".\rPréviens ton maître ou ta maîtresse."_cp});
  std::string_view reason;
  switch (why) {
    // Another PC only when the lock in the way was not this one's.
    case ScoreFileResult::Busy:
      reason = dos::LastUpdate().holderHere ? " est occupé par un autre programme de ce poste"_cp
                                            : " est occupé par un autre poste"_cp;
      break;
    case ScoreFileResult::Unavailable: reason = " est introuvable ou protégé"_cp; break;
    case ScoreFileResult::Damaged: reason = " n'a pas pu être lu"_cp; break;
    default: reason = " n'a pas pu être écrit"_cp; break;
  }
  return Joined({"Attention : ton résultat n'a pas été enregistré !\r\rLe fichier "_cp,
                 ScoreFileName(code), reason, ".\rPréviens ton maître ou ta maîtresse."_cp});
}

}  // namespace

ExerciseShell::ExerciseShell() : Application(DriverChoice()) { Build(); }

ExerciseShell::ExerciseShell(const AppOptions& options) : Application(DriverChoice(), options) {
  Build();
}

void ExerciseShell::Build() {
  pupilCode = PupilCodeFromParameters();
  PostCommand(pupilCode.empty() ? AskCodeCommand : IdentifyCommand, this);
  Randomize();
  current.program = ProgramName;
  current.attempts = 0;
  current.best = 0;
  version = "1.0";
  int y = height - 22;
  auto attach = [this, y](const MenuButton& b) {
    View* button = new Button(b.x, y, b.command, b.caption, b.hotKey);
    if (button) AppendChildren(button);
    else status = kStatusNoMemory;
  };
  for (const MenuButton& b : kMenu) attach(b);
  if (appOptions().aboutBox) attach(kAboutButton);
}

void ExerciseShell::Describe(ViewDescription& out) const {
  out.text = barNotice_.empty() ? shownName_.str() : barNotice_.str();
}

void ExerciseShell::OnEvent(Event& event) {
  Application::OnEvent(event);
  if (event.kind == KeyPress) {
    if (uint16_t command = CommandOfKey(event.key().code)) PostCommand(command, this);
    return;
  }
  if (event.kind != Command) return;
  switch (event.command().number) {
    case ScoreListCommand:
      event.Consume();
      if (!pupilCode.empty()) ExecView(new ScoreBrowser(pupilCode, ""));
      break;
    case AskCodeCommand: {
      event.Consume();
      Text<8> code = AskPupilCode();
      pupilCode = code;
      if (code.empty()) PostCommand(QuitCommand, this);  // no pupil, no exercise
      else IdentifyPupil();
      break;
    }
    case IdentifyCommand:
      event.Consume();
      IdentifyPupil();
      break;
    case HelpCommand:
      ShowHelpFile();
      break;
    case AboutCommand:
      if (appOptions().aboutBox) ShowAbout();
      break;
    case ShowScoreCommand:
      ShowScore();
      break;
    case RecordResultCommand:
      OnRecordResult(event);
      break;
    case NextExerciseCommand:  // the program's: only the start is noted
      if (!started_) startedAt_ = platform::Now();
      started_ = true;
      break;
    default:
      break;
  }
}

void ExerciseShell::OnRecordResult(Event& event) {
  ++answered;
  current.best = int16_t(KeptScore(current.best + int16_t(event.command().value)));
  event.command().value = questionCount - answered;
}

int ExerciseShell::ReportPoints(int points) {
  Event event = Event::MakeCommand(RecordResultCommand);
  event.command().value = int16_t(points);
  OnEvent(event);
  return int(int16_t(event.command().value));
}

void ExerciseShell::IdentifyPupil() {
  switch (CheckRegistration(pupilCode)) {
    case Registration::Known:
      ReadPupilHeader(pupilCode, pupil);
      shownName_ = PupilNameText(pupil, platform::options().accents);
      DrawPupilName();
      PostCommand(NextExerciseCommand, this);
      break;
    case Registration::AskAgain:
      pupilCode.Clear();
      PostCommand(AskCodeCommand, this);
      break;
    case Registration::Quit:
      pupilCode.Clear();
      PostCommand(QuitCommand, this);
      break;
  }
}

void ExerciseShell::QuitRequested() {
  if (!pupilCode.empty()) {
    bool finished = Score() == 0 || answered >= questionCount;
    // At the session's end nobody answers: leaving then is the confirmed quit.
    if (!finished && !SessionEnding() &&
        !ConfirmBox("L'exercice n'est pas terminé ! Veux-tu vraiment quitter ?"_cp,
                    "Confirmation"))
      return;  // the run goes on
    RecordResult();
    if (started_ && !journaled_) WriteJournal("-");
  }
  Application::QuitRequested();
}

void ExerciseShell::RecordResult() {
  if (pupilCode.empty() || answered == 0 || Score() == 0) return;
  // After about a second of waiting for the file, the pupil is told why nothing moves.
  dos::SetWaitNotice([this] {
    ShowInBar("Enregistrement de ton résultat..."_cp);
    input::keyboard().KeyWaiting();  // the frame is shown now, not after the wait
  });
  ScoreFileResult saved;
  if (started_) {
    // The result and its journal entry in one hold of the lock: no crash between them.
    JournalEntry entry = RunEntry("oui");
    bool journalFault = false;
    saved = SaveResultWithJournal(pupilCode.view(), current, pupil, entry, journalFault);
    journaled_ = saved == ScoreFileResult::Ok || saved == ScoreFileResult::Unsure;
    // A journal that cannot be read or written never keeps the result from its file.
    if (journalFault) saved = UpdateScoreRecord(pupilCode, current, pupil);
  } else {
    saved = UpdateScoreRecord(pupilCode, current, pupil);
  }
  dos::SetWaitNotice(nullptr);
  if (!barNotice_.empty()) ShowInBar("");
  bool inPlace = saved == ScoreFileResult::Ok || saved == ScoreFileResult::Unsure;
  if (started_ && !journaled_) {
    if (saved == ScoreFileResult::Busy) {
      // The lock stayed busy past the wait: the entry waits beside the journal, without a
      // second wait for the pupil.
      journaled_ = true;
      KeepPendingEntry("", pupilCode.view(), RunEntry("non"));
    } else {
      WriteJournal(inPlace ? "oui" : "non");
    }
  }
  if (SessionEnding()) return;  // nobody is left to read a message
  Str n = IntToText(Score(), 2);
  host::Play(host::Cue::kEnd);
  if (Succeeded())
    MessageBox(Joined({"Exercice réussi à "_cp, n, " %"}));
  else
    MessageBox(FailureText(n));
  // A result that did not reach the file is never lost in silence.
  if (saved != ScoreFileResult::Ok) MessageBox(NotSavedText(pupilCode.view(), saved));
}

JournalEntry ExerciseShell::RunEntry(std::string_view saved) const {
  host::WallTime now = platform::Now();
  JournalEntry e;
  e.seconds = now.seconds;
  e.offsetMinutes = now.offsetMinutes;
  e.machine = platform::MachineName();
  e.program = cp437::ToUtf8(current.program.view());
  e.exercise = journal.exercise.empty() ? cp437::ToUtf8(current.exercise.view()) : journal.exercise;
  if (!journal.end.empty()) e.end = journal.end;
  else if (answered >= questionCount) e.end = Succeeded() ? journal_end::kSucceeded : journal_end::kFailed;
  else e.end = answered > 0 ? journal_end::kLeft : journal_end::kAbandoned;
  e.score = Score() < 0 ? 0 : Score() > 100 ? 100 : Score();
  e.saved = saved;
  int64_t seconds = now.seconds - startedAt_.seconds;
  e.duration = seconds < 0 ? 0 : seconds > 99999999 ? 99999999 : int(seconds);
  e.detail = journal.detail;
  return e;
}

void ExerciseShell::WriteJournal(std::string_view saved) {
  journaled_ = true;
  // Nothing is shown: the pupil's concern is the score, whose saving has its own message.
  // A journal that cannot be read or written (rights left wrong, a damaged file) keeps
  // the entry waiting beside it, where bilan reads it and the next holder who can write
  // the journal puts it in.
  JournalEntry entry = RunEntry(saved);
  if (AppendJournal("", pupilCode.view(), entry) != ScoreFileResult::Ok)
    KeepPendingEntry("", pupilCode.view(), entry);
}

Str ExerciseShell::FailureText(const Str& score) const {
  return Joined({"Exercice toujours en cours d'acquisition,\rtu n'as que ", score,
                 " %, (il faut ", IntToText(kSuccessScore), "%)"});
}

// The lookup works on a copy that carries the exercise's key, so the running score in `current`
// stays untouched. With 2 stored attempts the box shows 3.
void ExerciseShell::ShowScore() {
  ScoreRecord stored = current;
  FindScoreRecord(pupilCode, stored, pupil);
  MessageBox(Joined({"Score actuel:     ", IntToText(Score(), 2), "\r",
                     "Nombre d'essais:  ", IntToText(stored.attempts + 1, 2), "\r",
                     "Score Inscrit:    ", IntToText(stored.best, 2)}));
}

void ExerciseShell::BrowseScores() {
  auto* browser = new ScoreBrowser(pupilCode, ProgramName);
  if (!browser) {
    MessageBox("Mémoire insuffisante pour cette opération."_cp);
    return;
  }
  if (browser->StatusOk()) {
    ExecView(browser);
    return;
  }
  MessageBox(browser->ErrorText());
  DestroyView(browser);
}

void ExerciseShell::ShowHelpFile() {
  ShowHelp(helpFile.empty() ? FindDataFile(ProgramName.str() + ".hlp") : helpFile, 1);
}

void ExerciseShell::ShowAbout() {
  Str text = Joined({"  Pour Tavelune\r  ", ProgramName, " ", version,
                     "\r  Exercices de mathématiques\r  pour l'école primaire\r  "_cp,
                     BuildDate()});
  ShowPictureMessage(0, height - 232, text, "Zibelot.xgf");
}

void ExerciseShell::PaintBottomBar() {
  {
    PaintScope paint(this);
    FillBar(0, height - kBottomBarHeight, width, height, LightGrey);
    Bevel(0, height - kBottomBarHeight, width, kBottomBarHeight, White, White, DarkGrey,
          DarkGrey);
  }
  if (!shownName_.empty()) DrawPupilName();
}

void ExerciseShell::ShowInBar(std::string_view text) {
  {
    PaintScope paint(this);
    int wide = std::max(graph::TextWidth(shownName_.view()), graph::TextWidth(barNotice_.view()));
    wide = std::max(wide, graph::TextWidth(text));
    // Right of the menu buttons (the last one ends before x = 320).
    FillBar(std::max(width - wide - 14, 320), height - kBottomBarHeight + 2, width - 2, height - 2,
            LightGrey);
  }
  barNotice_ = text;
  if (!barNotice_.empty()) {
    PaintScope paint(this);
    graph::SetTextJustify(graph::kLeftText, graph::kVertCenterText);
    graph::SetColor(Black);
    graph::OutTextXY(width - graph::TextWidth(barNotice_.view()) - 13, height - 13,
                     barNotice_.view());
  } else if (!shownName_.empty()) {
    DrawPupilName();
  }
}

// Right-aligns by measuring: a name 100 pixels wide on a 640-pixel screen starts at 640 - 100 - 13
// = 527. Its vertical centre, 13 pixels up, is the middle of the 26-pixel bar.
void ExerciseShell::DrawPupilName() {
  PaintScope paint(this);
  graph::SetTextJustify(graph::kLeftText, graph::kVertCenterText);
  graph::SetColor(Black);
  graph::OutTextXY(width - graph::TextWidth(shownName_.view()) - 13, height - 13,
                   shownName_.view());
}

bool SessionEnding() { return host::sessionEnd() != host::SessionEnd::kNone; }

bool IsScreenOption(std::string_view param) { return param == "/EGA" || param == "/VGA"; }

Str BuildDate() {
  // The running executable itself; without /proc, the program's own name beside it.
  std::string self = platform::ExecutablePath();
  std::string path = self.empty() ? std::string(ProgramDir.view()) + ProgramName.str()
                                  : cp437::FromUtf8(self);
  dos::Handle handle;
  if (dos::Open(path, dos::Access::Read, handle) != 0) return Str();
  uint32_t packed = 0;
  int rc = dos::GetFileTime(handle, packed);
  // Closed before the result is tested, so a failed time read does not leave the file open.
  dos::Close(handle);
  if (rc != 0) return Str();
  dos::DateTime t = dos::UnpackTime(packed);
  return Joined({IntToText(t.day), "/", IntToText(t.month), "/", IntToText(t.year)});
}

}  // namespace tk
