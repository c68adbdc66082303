#include "trialien/matching_app.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/lists/file_window.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/help/help_window.h"
#include "toolkit/shell/journal.h"
#include "toolkit/system/files.h"
#include "trialien/element_card.h"

namespace trialien {
namespace {

constexpr std::string_view kTooManyLinesText = "Fichier trop long (plus de 16 300 lignes)."_cp;

}  // namespace

MatchingApp::MatchingApp(int expected) {
  questionCount = int16_t(expected);
  ChooseExercise();
  version = "2.0";
}

void MatchingApp::ChooseExercise() {
  exercisePath = ExerciseFileFromParams();
  if (exercisePath.empty()) {
    // The teacher's own exercises are listed among the bundled ones.
    exercisePath = tk::ChooseFile(std::string(tk::ProgramDir.view()) + "*.fac", tk::TeacherDir);
    // The selector's run took the pupil command posted before it.
    tk::PostCommand(pupilCode.empty() ? tk::AskCodeCommand : tk::IdentifyCommand, this);
  }
  if (exercisePath.empty()) {
    tk::PostCommand(tk::QuitCommand, this);
    return;
  }
  ExerciseLocation where = CompleteExercisePath(exercisePath);
  exercisePath = where.path;
  current.exercise = where.name;
  {
    dos::PathParts parts = dos::SplitPath(exercisePath.view());
    journal.exercise = cp437::ToUtf8(parts.name + parts.ext);
  }
  // Any other failure leaves the cards empty, as the file's lines were. A file beyond a
  // limit is said, or the pupil would not know why, and the program ends there rather than
  // show the cards left empty: refused for its size, or its pairs past the lines read.
  const uint16_t status = DrawPairsFromFile(exercisePath, pairs);
  bool emptyCard = false;
  for (const auto& pair : pairs) emptyCard = emptyCard || pair.left.empty() || pair.right.empty();
  if (status == tk::StringList::kTooLarge ||
      (status == tk::Collection::kTooManyItems && emptyCard)) {
    tk::Str text(status == tk::StringList::kTooLarge ? tk::kTooLargeText : kTooManyLinesText);
    text.Append("\r");
    text.Append(exercisePath.view());
    tk::MessageBox(text);
    tk::PostCommand(tk::QuitCommand, this);
  }
}

void MatchingApp::OnEvent(tk::Event& event) {
  if (event.IsCommand(tk::HelpCommand)) {
    event.Consume();
    // The exercise's own help lies beside it, as verifie checks it.
    tk::ShowHelp(tk::FindDataFile(current.exercise.str() + ".hlp",
                                  dos::SplitPath(exercisePath.view()).dir),
                 1);
    return;
  }
  MatchingExercise::OnEvent(event);
  if (event.IsCommand(tk::NextExerciseCommand)) {
    event.Consume();
    CreateBoard();
    tk::PostCommand(tk::ToolChangedCommand, this);
  }
}

void MatchingApp::CreateBoard() {
  if (boardMade_) return;  // one board a run
  boardMade_ = true;
  pairLabels.clear();
  for (int i = 0; i < kPairCount; ++i) {
    pairLabels.push_back(tk::JournalItemText(pairs[i].left.view()) + " = " + tk::JournalItemText(pairs[i].right.view()));
    tk::InsertView(new TextCard(pairs[i].left, i + 1, tk::White));
    tk::InsertView(new TextCard(pairs[i].right, i + 1, tk::Yellow));
  }
}

}  // namespace trialien
