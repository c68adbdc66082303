#include "fraction/exercise_dialog.h"

#include <string>

#include "fraction/answer_box.h"
#include "fraction/exercise_file.h"
#include "fraction/evaluator/evaluator.h"
#include "fraction/line_pair.h"
#include "platform/graph/graph.h"
#include "platform/host/audio.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/images/pcx_picture.h"
#include "toolkit/shell/exercise_shell.h"
#include "toolkit/shell/journal.h"
#include "toolkit/system/files.h"

namespace fraction {

const tk::CursorShape PencilCursor = {
    1, 15,
    {0xFFCF, 0xFF87, 0xFF03, 0xFE01, 0xFC03, 0xF807, 0xF00F, 0xE01F,
     0xC03F, 0x807F, 0x00FF, 0x01FF, 0x03FF, 0x07FF, 0x0FFF, 0x9FFF},
    {0x0000, 0x0030, 0x0078, 0x009C, 0x01E8, 0x03F0, 0x07E0, 0x0FC0,
     0x1F80, 0x2700, 0x7A00, 0x5C00, 0x4800, 0x5000, 0x6000, 0x0000}};

namespace {

// Where the pieces of the window lie, relative to it.
constexpr int kFieldX = 290, kNumeratorY = 98, kDenominatorY = 122;
constexpr int kPictureX = 20, kPictureY = 30;
constexpr int kPictureWidth = ExerciseDialog::kPictureWidth;
constexpr int kPictureHeight = ExerciseDialog::kPictureHeight;

// Null when the running application is not an exercise shell; Title and OnEvent each have a
// fallback for that.
tk::ExerciseShell* Shell() { return dynamic_cast<tk::ExerciseShell*>(tk::application); }

}  // namespace

ExerciseDialog::ExerciseDialog(int x, int y, int w, int h, int points,
                               const ExerciseRecord* record)
    : View(x, y, w, h), remainingPoints(int16_t(points)), exercise(record), title(Title()) {
  flags = tk::Selectable | tk::ClickToActivate;
  numeratorField = new tk::EditLine(kFieldX, kNumeratorY, kFieldCapacity);
  if (numeratorField) numeratorField->Activate();  // typing goes there first
  Add(numeratorField);
  denominatorField = new tk::EditLine(kFieldX, kDenominatorY, kFieldCapacity);
  if (denominatorField) denominatorField->cursorShape = &PencilCursor;
  Add(denominatorField);
  // In a window of 450 by 240 the button's corner is at (330, 210).
  validateButton =
      new ValidateButton(width - 120, height - 30, ValidateCommand, "  Valider  ", input::kEnter);
  Add(validateButton);
}

void ExerciseDialog::Add(tk::View* child) {
  if (child) AppendChildren(child);
  else status = tk::kStatusNoMemory;
}

tk::Str ExerciseDialog::Title() const {
  const tk::ExerciseShell* shell = Shell();
  tk::Str text("Exercice n°"_cp);
  // `answered` counts settled exercises, hence the plus one: with 2 settled out of 12 the numbers
  // are 3 and 12. Without a shell both are 1.
  text.Append(tk::IntToText(shell ? shell->answered + 1 : 1, 2));
  text.Append("/");
  text.Append(tk::IntToText(shell ? shell->questionCount : 1, 2));
  return text;
}

void ExerciseDialog::Describe(tk::ViewDescription& out) const {
  out.title = title.str();
  if (exercise && exercise->questions)
    for (int k = 1; k <= exercise->questions->Count(); ++k)
      out.lines.push_back(exercise->questions->GetText(k).str());
}

void ExerciseDialog::PaintFace() {
  tk::PaintScope paint(this);
  tk::FillBar(0, 0, width - 1, height - 1, tk::LightGrey);
  tk::Bevel(0, 0, width, height, tk::Black, tk::White, tk::DarkGrey, tk::Black);
  // Engraved: a white copy one pixel lower right under the black title.
  graph::SetColor(tk::White);
  graph::OutTextXY(width / 2 - 47, 6, title.view());
  graph::SetColor(tk::Black);
  graph::OutTextXY(width / 2 - 48, 5, title.view());
  DrawLinePair(2, 14, width - 5, 2, tk::DarkGrey, tk::White);
  if (exercise) {
    // The picture goes to the screen directly, in whichever 16-colour mode it is in.
    tk::Point at = ToScreen({x + kPictureX, y + kPictureY});
    tk::ShowPcx(SeriesDataFile(exercise->picture.view()), at.x, at.y,
                kPictureWidth, kPictureHeight, -1, false, false);
  }
  DrawLinePair(kFieldX - 5, 117, 58, 2, tk::DarkGrey, tk::Black);
  if (exercise && exercise->questions) {
    graph::SetColor(tk::White);
    for (int k = 1; k <= exercise->questions->Count(); ++k)
      graph::OutTextXY(width - kQuestionIndent, 25 + 15 * k, exercise->questions->GetText(k).view());
  }
}

void ExerciseDialog::OnEvent(tk::Event& event) {
  View::OnEvent(event);
  if (!event.IsCommand(ValidateCommand)) return;
  event.Consume();
  if (CheckAnswer(*this)) return;
  tk::ExerciseShell* shell = Shell();
  if (shell) {
    std::string item = std::to_string(shell->answered + 1);
    for (const std::string& t : tries) item += " | " + t;
    shell->journal.detail.push_back(item + " | " + std::to_string(remainingPoints));
  }
  int left = shell ? shell->ReportPoints(remainingPoints) : 0;
  tk::PostCommand(left != 0 ? uint16_t(tk::NextExerciseCommand) : uint16_t(tk::QuitCommand), this);
}

bool CheckAnswer(ExerciseDialog& dialog) {
  constexpr int kFieldBytes = ExerciseDialog::kFieldCapacity + 1;
  uint8_t record[2 * kFieldBytes] = {};
  if (dialog.DataLength() != sizeof record) return true;  // not the window's own children
  dialog.StoreData(record);
  auto field = [&record](int i) {
    const uint8_t* at = record + i * kFieldBytes;
    return std::string_view(reinterpret_cast<const char*>(at + 1), at[0]);
  };
  eval::Evaluation a = eval::EvaluateText(field(0));
  eval::Evaluation b = eval::EvaluateText(field(1));
  auto note = [&](std::string_view verdict) {
    dialog.tries.push_back(std::string(verdict) + " : " + tk::JournalItemText(field(0)) + " / " +
                           tk::JournalItemText(field(1)));
  };
  auto malformed = [&] {
    note("mal écrite");
    tk::MessageBox(" Attention, une valeur \r est mal écrite !\r\r Corrige..."_cp);
    return true;
  };
  if (a.failed || b.failed) return malformed();

  const ExerciseRecord* exercise = dialog.exercise;
  eval::Real48 n = eval::Real48::FromInt(exercise ? exercise->numerator : 0);
  eval::Real48 d = eval::Real48::FromInt(exercise ? exercise->denominator : 0);
  if (a.value == n && b.value == d) {
    note("juste");
    host::Play(host::Cue::kRight);
    return false;
  }

  // Cross-multiplication. A product beyond the largest six-byte real cannot be compared:
  // such a value is treated as one that is badly written.
  eval::Outcome da = eval::Multiply(d, a.value), nb = eval::Multiply(n, b.value);
  if (da.fault != eval::kNoFault || nb.fault != eval::kNoFault) return malformed();
  if (!(da.value == nb.value)) {
    note("faux");
    host::Play(host::Cue::kWrong);
    dialog.remainingPoints = int16_t(dialog.remainingPoints - pointsPerExercise / 2);
    if (dialog.remainingPoints > 0) {
      tk::MessageBox("Tu as tort.\r\rEssaie encore...");
      return true;
    }
    dialog.remainingPoints = 0;
    ShowAnswerBox("Tu t'es trompé."_cp);
    return false;
  }
  note("à simplifier");
  host::Play(host::Cue::kRight);
  tk::MessageBox("Pense à simplifier les suivantes ! (-1 point)"_cp);
  if (dialog.remainingPoints > 1) --dialog.remainingPoints;
  return false;
}

}  // namespace fraction
