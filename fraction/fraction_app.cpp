#include "fraction/fraction_app.h"

#include "platform/dos/dos.h"
#include "platform/host/audio.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/images/pcx_picture.h"
#include "toolkit/system/files.h"
#include "toolkit/system/random.h"

namespace fraction {

namespace {
constexpr int kTitleWidth = 384, kTitleHeight = 40, kTitleY = 10;
}  // namespace

FractionApp::FractionApp() : ExerciseShell(kAppOptions) {
  std::string fileName = ExerciseFileName();
  // The evaluator's "HASARD" draws from the generator.
  tk::Randomize();
  LoadResult loaded = LoadExercises(fileName, exercises);
  dos::PathParts parts = dos::SplitPath(fileName);
  seriesFolder = dos::SplitPath(dos::FullPath(fileName)).dir;
  // A series with a help file of its own (MASERIE.hlp beside MASERIE.DAT) opens it on F1.
  if (auto own = tk::FoundDataFile(parts.name + ".hlp", seriesFolder)) helpFile = *own;
  else helpFile = tk::FindDataFile(tk::ProgramName.str() + ".hlp", seriesFolder);
  journal.exercise = cp437::ToUtf8(parts.name + parts.ext);
  if (loaded.failure == LoadResult::None) {
    questionCount = int16_t(loaded.count);
    pointsPerExercise = PointsFor(loaded.count);
  } else if (status == tk::kStatusOk) {
    // A screen that did not start keeps its own report.
    status = loaded.failure == LoadResult::OutOfMemory ? uint8_t(tk::kStatusNoMemory) : kSeriesStatus;
    failureText_ = LoadFailureText(loaded, fileName);
    exitCode_ = LoadFailureCode(loaded);
  }
}

FractionApp::~FractionApp() {
  exercises = ExerciseTable();  // the question lists go back now, as the other blocks do
  dialog = nullptr;             // destroyed with the other children
  End();
}

void FractionApp::OnEvent(tk::Event& event) {
  ExerciseShell::OnEvent(event);
  if (event.IsCommand(tk::NextExerciseCommand)) {
    ShowExercise();
    event.Consume();
  }
}

void FractionApp::ShowExercise() {
  tk::DestroyView(dialog);
  dialog = nullptr;
  if (answered < 0 || answered >= questionCount) return;
  auto* shown = new ExerciseDialog((width - ExerciseDialog::kWidth) / 2, 70, ExerciseDialog::kWidth,
                                   ExerciseDialog::kHeight, pointsPerExercise,
                                   &exercises[size_t(answered)]);
  // InsertView destroys a window that could not be made whole.
  bool sound = shown && shown->StatusOk();
  tk::InsertView(shown);
  if (sound) dialog = shown;
  // The question as it stands beside the picture.
  if (sound && host::speaker()) host::Say(tk::SpokenText(*shown));
}

void FractionApp::PaintFace() {
  {
    tk::PaintScope paint(this);
    tk::FillBar(0, 0, width - 1, height - 1, tk::Cyan);
    // Rounded down to a multiple of 8: 133 becomes 128.
    int x = (width - kTitleWidth) / 2 / 8 * 8;
    tk::ShowPcx(std::string(tk::ProgramDir.view()) + "titre_f.pcx", x, kTitleY, kTitleWidth,
                kTitleHeight, -1, false, false);
  }
  PaintBottomBar();
}

tk::Str FractionApp::FailureText(const tk::Str& score) const {
  tk::Str text("ECHEC tu n'as que ");
  text.Append(score.view());
  text.Append(" %");
  return text;
}

tk::Str FractionApp::ErrorText() {
  if (status == kSeriesStatus || (status == tk::kStatusNoMemory && !failureText_.empty())) return failureText_;
  return ExerciseShell::ErrorText();
}

}  // namespace fraction
