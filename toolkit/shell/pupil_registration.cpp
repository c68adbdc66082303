#include "toolkit/shell/pupil_registration.h"

#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/system/files.h"
#include "toolkit/views/application.h"

namespace tk {

RegistrationDialog::RegistrationDialog()
    : Window((graph::MaxX() - kWidth) / 2, (graph::MaxY() - kHeight) / 2, kWidth, kHeight,
             "INSCRIPTION") {
  // Order and capacities must follow PupilHeader, because the stored data is decoded with its
  // layout: 21 + 21 + 11 = 53 bytes for texts of 20, 20 and 10 characters.
  auto* surname = new EditLine(8, 48, 20);
  if (surname) surname->Activate();
  Attach(surname);
  Attach(new EditLine(8, 80, 20));
  Attach(new EditLine(8, 112, 10));
  Attach(new Button(16, 144, AcceptCommand, "   OK   ", input::kEnter));
  Attach(new Button(98, 144, CancelCommand, " Annule ", input::kEscape));
}

void RegistrationDialog::Describe(ViewDescription& out) const {
  Window::Describe(out);
  out.spoken = "Inscription.\rNom.\rPrénom.\rClasse."_cp;
}

void RegistrationDialog::PaintFace() {
  Window::PaintFace();
  PaintScope paint(this);
  graph::SetColor(DarkGrey);
  graph::OutTextXY(12, 37, "Nom");
  graph::OutTextXY(12, 69, "Prénom"_cp);
  graph::OutTextXY(12, 101, "Classe");
}

PupilHeader RegistrationDialog::Typed() {
  PupilHeader::Bytes record{};
  StoreData(record.data());
  return PupilHeader::FromBytes(record.data());
}

void RegistrationDialog::OnEvent(Event& event) {
  Window::OnEvent(event);
  if (endState != kAccepted) return;
  PupilHeader typed = Typed();
  if (typed.surname.empty() || typed.firstName.empty() || typed.className.empty()) {
    MessageBox("Il faut remplir les 3 rubriques !");
    endState = kRunning;
  }
}

namespace {

void Refuse(std::string_view code) {
  Str text("Code ");
  text.Append(code);
  text.Append(" non valide! Désolé."_cp);
  MessageBox(text);
}

}  // namespace

Registration CheckRegistration(std::string_view code) {
  if (!IsPupilCode(code)) {
    Refuse(code);
    return Registration::AskAgain;
  }
  // Only the current directory: it is where the score file is read and written.
  if (ScoreFileExists(code)) return Registration::Known;
  if (ScoreFileReadOnly(code)) {
    // Registering again would fail and the result would be lost: the teacher must mend it.
    Str text("Le fichier ");
    text.Append(ScoreFileName(code));
    text.Append(" existe mais ne peut pas être écrit :\rton résultat ne serait pas "
                "enregistré.\rPréviens ton maître ou ta maîtresse."_cp);
    MessageBox(text);
    return Registration::AskAgain;
  }
  Str question("Code ");
  question.Append(code);
  question.Append(" inconnu! Inscrire ?");
  if (!ConfirmBox(question, "INSCRIPTION")) return Registration::AskAgain;
  PupilHeader::Bytes record = PupilHeader{}.ToBytes();
  if (ExecView(new RegistrationDialog(), record.data()) != 1) return Registration::Quit;
  // Registered meanwhile on another PC under the same code: that file and its results stay.
  if (CreateScoreFile(code, PupilHeader::FromBytes(record.data()), false))
    return Registration::Known;
  Refuse(code);
  return Registration::AskAgain;
}

}  // namespace tk
