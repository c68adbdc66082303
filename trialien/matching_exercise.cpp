#include "trialien/matching_exercise.h"

#include <string>

#include "platform/graph/graph.h"
#include "platform/host/audio.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/controls/radio/colour_button.h"
#include "toolkit/controls/radio/radio_button.h"
#include "toolkit/images/pcx_picture.h"
#include "toolkit/images/picture.h"
#include "toolkit/shell/journal.h"
#include "toolkit/system/files.h"
#include "toolkit/system/memory.h"
#include "trialien/app_options.h"

namespace trialien {
namespace {

constexpr uint16_t kEnterKey = 13;
constexpr std::string_view kNoMemory = "Mémoire insuffisante pour cette opération."_cp;

// The tile of the work area, centred, from the last column and row to the first; nothing
// when the file gave no image or it does not fit once.
void TileBackground(int width, int height) {
  tk::Owned<tk::Picture> tile =
      tk::Picture::InitFile(std::string(tk::ProgramDir.view()) + "pourtemp.xgf", 1);
  if (!tile) return;
  int w = tile->width, h = tile->height;
  int columns = w > 0 ? (width - 4) / w : 0;
  int rows = h > 0 ? height / h : 0;
  if (columns > 0 && rows > 0) {
    int ox = ((width - 4) % w) / 2, oy = (height % h) / 2;
    for (int i = columns - 1; i >= 0; --i)
      for (int j = rows - 1; j >= 0; --j) tile->Draw(i * w + ox, j * h + oy, tk::kTransparentPut);
  }
}

}  // namespace

// Bytes are tried in the order of kTools, so 0, 0, 1 gives DeleteTool; a record shorter than three
// bytes is read only up to its length.
uint16_t ToolFromRecord(const uint8_t* record, int length, uint16_t current) {
  constexpr uint16_t kTools[] = {LinkTool, MoveTool, DeleteTool};
  for (int i = 0; i < 3 && i < length; ++i)
    if (record[i] == 1) return kTools[i];
  return current;
}

MatchingExercise::MatchingExercise() : ExerciseShell(kAppOptions), links(tk::MakeOwned<LinkList>()) {
  if (!links || !links->Ok()) status = tk::kStatusNoMemory;
  int strip = height - 47;
  auto attach = [this](tk::View* control) {
    if (control) AppendChildren(control);
    else status = tk::kStatusNoMemory;
    return control;
  };
  attach(new tk::ColourButton(5, strip, ValidateCommand, "Vérifier"_cp, kEnterKey, tk::Blue));
  attach(new tk::RadioButton(111, height - 39, "Lier"));
  tk::View* move = attach(new tk::RadioButton(185, height - 39, "Bouger"));
  attach(new tk::RadioButton(275, height - 39, "Supprimer"));
  if (move) static_cast<tk::RadioButton*>(move)->Press();
  tk::PostCommand(pupilCode.empty() ? tk::AskCodeCommand : tk::IdentifyCommand, this);
}

void MatchingExercise::DrawLinks() {
  if (links) DrawLinkLines(*links);
}

void MatchingExercise::PaintFace() {
  {
    tk::PaintScope paint(this);
    // One pixel of the picture, for its palette. The screen's own mode is given so that
    // the 16-colour palette is also installed on a 640 x 350 screen.
    tk::ShowPcx(std::string(tk::ProgramDir.view()) + "procroix.pcx", 0, 0, 1, 1, -1, false,
                false);
    // Painted from back to front: the fill, the tiles over it, then the bevels and the tool strip
    // on top.
    tk::FillBar(0, 0, width - 1, height - 1, tk::LightRed);
    TileBackground(width, height);
    tk::Bevel(0, 0, width, height, tk::LightGrey, tk::White, tk::Black, tk::DarkGrey);
    tk::FillBar(0, height - 50, width - 1, height - 26, tk::LightMagenta);
    tk::Bevel(0, 0, width, height - 50, tk::LightGrey, tk::White, tk::Black, tk::DarkGrey);
  }
  PaintBottomBar();
}

void MatchingExercise::OnEvent(tk::Event& event) {
  ExerciseShell::OnEvent(event);
  switch (event.kind) {
    case tk::Command:
      if (event.command().number == tk::ToolChangedCommand) {
        OnToolChanged();
        event.Consume();
      } else if (event.command().number == ValidateCommand) {
        event.Consume();
        OnValidate();
      }
      break;
    case tk::LeftDown: OnLeftDown(event); break;
    case tk::LeftDrag: OnLeftDrag(event); break;
    case tk::LeftUp: OnLeftUp(event); break;
    default: break;
  }
}

void MatchingExercise::OnToolChanged() {
  uint16_t length = DataLength();
  auto* record = static_cast<uint8_t*>(tk::AllocBlock(length));
  // Without memory for the record the current tool stays selected.
  if (!record) return;
  StoreData(record);
  toolMode = ToolFromRecord(record, length, toolMode);
  tk::FreeBlock(record, length);
}

MatchingExercise::Check MatchingExercise::CheckLinks() {
  if (!links) return Check::NotDone;
  MistakeCounts counts = CountMistakes(*links);
  if (!counts.ok) {
    tk::MessageBox(kNoMemory);
    return Check::NotDone;
  }
  tk::Str explanation = ExplainMistakes(counts);
  NoteCheck(counts);
  if (explanation.empty()) return Check::Right;
  host::Play(host::Cue::kWrong);
  tk::MessageBox(explanation);
  return Check::Wrong;
}

void MatchingExercise::NoteCheck(const MistakeCounts& counts) {
  if (counts.AllRight()) {
    journal.detail.emplace_back("juste");
    return;
  }
  std::string item = "isolés " + std::to_string(counts.isolated) + ", oubliés " +
                     std::to_string(counts.forgotten) + ", en trop " + std::to_string(counts.wrong);
  if (links)
    for (int g : WrongPairs(*links))
      if (size_t(g) <= pairLabels.size()) item += " | " + pairLabels[size_t(g - 1)];
  journal.detail.push_back(std::move(item));
}

bool MatchingExercise::Verify() { return CheckLinks() == Check::Right; }

void MatchingExercise::OnValidate() {
  switch (CheckLinks()) {
    case Check::Right:
      host::Play(host::Cue::kRight);
      tk::MessageBox("c'est réussi!!"_cp);
      ReportPoints(points);
      tk::PostCommand(tk::QuitCommand, this);
      break;
    case Check::Wrong:
      points = int16_t(points - kPenalty);
      if (points < kLowestPoints) {
        journal.end = tk::journal_end::kTooMany;
        tk::MessageBox("Trop d'essais, tu recommences."_cp);
        ReportPoints(points);
        tk::PostCommand(tk::QuitCommand, this);
      }
      break;
    case Check::NotDone:  // the pupil is not charged for what could not be checked
      break;
  }
}

void MatchingExercise::DrawRubberLine() { DrawBoardLine(pendingLink.EndA(), rubberEnd); }

void MatchingExercise::OnLeftDown(tk::Event& event) {
  const auto& m = event.mouse();
  if (toolMode == DeleteTool && links) {
    int k = links->FindAt(m.x, m.y);
    if (k != -1) {
      DrawLinks();
      links->AtDelete(k);
      DrawLinks();
    }
  }
  if (!linking && toolMode == LinkTool) {
    ElementCard* a = CardAt(m.x, m.y);
    if (!a) return;  // a press outside every card is left for others
    tk::Point origin = a->Origin();
    pendingLink = Link{};
    pendingLink.cardA = a;
    pendingLink.ax = int16_t(m.x - origin.x);
    pendingLink.ay = int16_t(m.y - origin.y);
    rubberEnd = {m.x, m.y};
    linking = true;
    DrawRubberLine();
  }
  event.Consume();
}

void MatchingExercise::OnLeftDrag(tk::Event& event) {
  if (!linking || toolMode != LinkTool) return;
  DrawRubberLine();
  rubberEnd = {event.mouse().x, event.mouse().y};
  DrawRubberLine();
  event.Consume();
}

void MatchingExercise::OnLeftUp(tk::Event& event) {
  if (!linking || toolMode != LinkTool) return;
  linking = false;
  DrawRubberLine();
  rubberEnd = {event.mouse().x, event.mouse().y};
  ElementCard* b = CardAt(rubberEnd.x, rubberEnd.y);
  if (b && b != pendingLink.cardA && links) {
    tk::Point origin = b->Origin();
    pendingLink.cardB = b;
    pendingLink.bx = int16_t(rubberEnd.x - origin.x);
    pendingLink.by = int16_t(rubberEnd.y - origin.y);
    int before = links->Count();
    links->Add(&pendingLink);
    // A link that could not be stored is not drawn, so that the screen keeps showing
    // exactly the links of the list.
    if (links->Count() > before) DrawBoardLine(pendingLink.EndA(), pendingLink.EndB());
    else tk::MessageBox(kNoMemory);
  }
  event.Consume();
}

}  // namespace trialien
