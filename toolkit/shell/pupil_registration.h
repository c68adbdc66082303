// The registration of a new pupil: the question whether to register an unknown code, the
// "INSCRIPTION" dialog (surname, first name, class) and the creation of the score file.
#pragma once

#include <string_view>

#include "toolkit/controls/edit_line.h"
#include "toolkit/controls/window.h"
#include "toolkit/shell/score_file.h"

namespace tk {

// Its data record is a PupilHeader in the file's layout (53 bytes). It is not accepted
// while one of the three fields is empty ("Il faut remplir les 3 rubriques !"); blanks
// count as content.
class RegistrationDialog : public Window {
 public:
  static constexpr int kWidth = 188, kHeight = 176;

  RegistrationDialog();  // centred; the surname field has the focus

  void OnEvent(Event& event) override;
  void PaintFace() override;  // the window, then "Nom", "Prénom" and "Classe" in dark grey
  std::string_view TypeName() const override { return "RegistrationDialog"; }
  void Describe(ViewDescription& out) const override;  // spoken: the three labels

  // The three texts as typed so far.
  PupilHeader Typed();
};

// What the registration check decided.
enum class Registration {
  Known,     // the code has its score file in the current directory (found or just made)
  AskAgain,  // the code was refused or not confirmed: ask for a code again
  Quit,      // registration was cancelled: the program ends
};

// Finds the code's score file in the current directory, or offers to register the pupil
// and creates it. A code that is not a valid pupil code is refused like a code whose file
// cannot be created (" non valide! Désolé.").
Registration CheckRegistration(std::string_view code);

}  // namespace tk
