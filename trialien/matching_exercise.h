// The matching exercise on top of the exercise shell: the tool strip ("Vérifier" and the
// radio buttons "Lier", "Bouger", "Supprimer"), the links the pupil draws and removes,
// the verification with its explanation and scoring, and the window's look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/controls/radio/radio_button.h"
#include "toolkit/shell/exercise_shell.h"
#include "trialien/links.h"
#include "trialien/verify.h"

namespace trialien {

enum MatchingCommand : uint16_t {
  ValidateCommand = 1871,  // "Vérifier", Enter
};

class MatchingExercise : public tk::ExerciseShell, public LinkPainter {
 public:
  static constexpr int kStartPoints = 100;
  static constexpr int kPenalty = 5;     // a failed verification
  static constexpr int kLowestPoints = 10;  // below it the exercise ends

  // 100 points, no link, the tool strip with "Bouger" selected; the pupil command posted
  // again (the radio button's selection posted over it).
  MatchingExercise();
  // The application's end while it is whole (a window's way out may repaint this face).
  ~MatchingExercise() override { End(); }

  // The shell first (the children have seen the event by then), then the tool change,
  // the verification and the drawing and removing of links.
  void OnEvent(tk::Event& event) override;
  // procroix.pcx's palette, the light-red work area with the tiled pourtemp.xgf, the
  // bevels, the tool strip, then the bottom bar.
  void PaintFace() override;
  std::string_view TypeName() const override { return "MatchingExercise"; }

  // Every link's line in XOR: a second call erases them.
  void DrawLinks() override;

  // True when the links join the two cards of every pair and nothing else; otherwise the
  // explanation is shown and the answer is false.
  bool Verify();

  int16_t points = kStartPoints;  // points still to be won
  tk::Owned<LinkList> links;      // none when memory ran out (status 1)
  Link pendingLink;               // the link being drawn
  bool linking = false;
  tk::Point rubberEnd;            // free end of the rubber line while linking
  // Pair g's two texts, "left = right" in UTF-8, at g - 1: how the journal names the pairs
  // a check found wrong.
  std::vector<std::string> pairLabels;

 private:
  enum class Check { Right, Wrong, NotDone };
  Check CheckLinks();
  void NoteCheck(const MistakeCounts& counts);  // the check's item of the journal
  void OnToolChanged();
  void OnValidate();
  void OnLeftDown(tk::Event& event);
  void OnLeftDrag(tk::Event& event);
  void OnLeftUp(tk::Event& event);
  void DrawRubberLine();
};

// The tool of the first selected of the three tool buttons in a data record ("Lier",
// "Bouger", "Supprimer", 1 = selected); `current` when none is.
uint16_t ToolFromRecord(const uint8_t* record, int length, uint16_t current);

}  // namespace trialien
