// The application type shared by the exercise programs. It owns what the pupil sees that
// is not the exercise itself: the bottom bar with " Quitte ", "  Aide  ", "  Score " (and
// "Au Sujet" when the program has an About box) and the pupil's name, the pupil's identification, the running
// score and the count of answers, the success rule, the quit confirmation, the writing of
// the result into the pupil's score file, the score message, the score browser, the help
// file and the About box.
//
// A program derives its application from it, sets `questionCount` (the answers that
// finish the exercise), reports each settled answer with ReportPoints, and starts or
// continues its exercise on NextExerciseCommand. Its OnEvent passes every event to the
// shell's first; its PaintFace ends with PaintBottomBar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"
#include "toolkit/shell/journal.h"
#include "toolkit/shell/score_file.h"
#include "toolkit/shell/shell_commands.h"
#include "toolkit/system/text.h"
#include "toolkit/views/application.h"

namespace tk {

// What a run adds to the pupil's journal (journal.h) besides what the shell knows. Texts
// are UTF-8.
struct RunJournal {
  std::string exercise;             // the exercise file's name; empty: the record's exercise
  std::vector<std::string> detail;  // one item a check or an exercise, in order
  std::string_view end;             // an end of the program's own (journal_end), or empty
};

class ExerciseShell : public Application {
 public:
  static constexpr int kSuccessScore = 76;  // points out of 100
  static constexpr int kBottomBarHeight = 26;

  // The screen from "/EGA" and "/VGA" (the last one wins), the pupil code from the
  // parameters (or the code dialog, posted), the random generator seeded once, the score
  // fields cleared and the menu buttons along the bottom bar.
  // With the options in force (tests), or with the program's own put in force.
  ExerciseShell();
  explicit ExerciseShell(const AppOptions& options);

  // Menu commands and keys (F1, Alt-F1, Alt-I), the pupil's identification, the counting
  // of answers. Commands other than the pupil's are left unconsumed, for the program.
  void OnEvent(Event& event) override;
  // With points won and answers still expected, asks first; then records the result and
  // ends the run. Before any pupil is known it only ends the run.
  void QuitRequested() override;
  std::string_view TypeName() const override { return "ExerciseShell"; }
  void Describe(ViewDescription& out) const override;  // text: the pupil's name shown (or
                                                       // the notice of a save that waits)

  // The registration check, then the pupil's name read from the score file and shown,
  // then NextExerciseCommand; or the code dialog again, or the end of the run.
  virtual void IdentifyPupil();
  // Writes the run's result into the pupil's score file and tells the pupil how it went.
  // Nothing without a pupil, an answer or a point.
  virtual void RecordResult();
  // "Score actuel", "Nombre d'essais" (this run included) and "Score Inscrit".
  virtual void ShowScore();
  // The score browser restricted to this program's records.
  virtual void BrowseScores();

  // Counts one settled answer worth `points` (signed) and answers how many answers are
  // still expected (questionCount - answered). The points reach the program's own OnEvent
  // as RecordResultCommand with the number in the command's `value`.
  int ReportPoints(int points);

  // Inside the application's drawing bracket: the light-grey bar along the bottom with
  // its edge, and the pupil's name once it is known.
  void PaintBottomBar();

  // The message for a run that ended below kSuccessScore, `score` as shown ("75", " 5").
  virtual Str FailureText(const Str& score) const;
  // The running score kept once an answer's points are added to it.
  virtual int KeptScore(int sum) const { return sum; }

  int Score() const { return current.best; }
  bool Succeeded() const { return Score() >= kSuccessScore; }
  // The pupil's name as shown in the bottom bar; empty until the pupil is known.
  const Str& shownName() const { return shownName_; }

  Text<8> pupilCode;        // empty until a pupil is known
  Str version;              // shown in the About box
  PupilHeader pupil;        // read from the score file
  ScoreRecord current;      // the exercise's key; `best` holds the running score
  int16_t answered = 0;     // answers reported with ReportPoints
  int16_t questionCount = 1;  // answers after which the exercise is finished
  RunJournal journal;         // filled by the program as the exercise goes
  // The help file F1 opens: empty for the program's own, NAME.hlp among the data files
  // (tk::FindDataFile); a program whose exercise file has a help of its own names it.
  std::string helpFile;

 protected:
  void ShowAbout();
  void ShowHelpFile();

 private:
  void Build();
  void OnRecordResult(Event& event);
  void DrawPupilName();
  // The bottom bar's right part shows `text` in place of the pupil's name (while a save
  // waits), or the name again when `text` is empty.
  void ShowInBar(std::string_view text);
  // The journal entry of this run's end; `saved`: "oui", "non" or "-".
  JournalEntry RunEntry(std::string_view saved) const;
  // That entry added to the pupil's journal.
  void WriteJournal(std::string_view saved);

  Str shownName_;
  Str barNotice_;           // shown in place of the name while a save waits
  bool started_ = false;    // the exercise was shown (NextExerciseCommand seen)
  bool journaled_ = false;  // this run's end is in the journal
  host::WallTime startedAt_;
};

// The session is ending under the program (a logout, a hang-up, the display gone): every
// loop ends, the result is saved as by a confirmed quit, and no message is shown.
bool SessionEnding();

// "/EGA" or "/VGA", the parameters that choose the screen (exact comparison).
bool IsScreenOption(std::string_view param);

// The date of the running program's own file, "7/3/2024" (day/month/year, no leading
// zeros); empty when its time stamp cannot be read.
Str BuildDate();

}  // namespace tk
