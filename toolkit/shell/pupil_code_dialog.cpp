#include "toolkit/shell/pupil_code_dialog.h"

#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/shell/pupil_code_list.h"
#include "toolkit/shell/shell_commands.h"
#include "toolkit/views/application.h"

namespace tk {

namespace {

// Codes from 256 up pass, as they are not characters a code could hold. Below 256 whatever is not
// listed is refused, such as a space or é (130 in CP437).
bool AllowedInCode(uint16_t code) {
  return code >= 256 || code == input::kEnter || code == input::kEscape || code == '_' ||
         code == input::kBackspace || (code >= 'A' && code <= 'Z') ||
         (code >= '0' && code <= '9');
}

}  // namespace

// The dialog sits above the centre: its placement counts 176 pixels, not its height.
CodeDialog::CodeDialog()
    : Window((graph::MaxX() - kWidth) / 2, (graph::MaxY() - 176) / 2, kWidth, kHeight,
             "CODE") {
  field = new EditLine(148, 32, CodeRecord::kCapacity);
  if (field) field->Activate();
  Attach(field);
  Attach(new Button(30, 64, AcceptCommand, "   OK   ", input::kEnter));
  Attach(new Button(134, 64, ListCodesCommand, " Lister ", input::kAltL));
}

void CodeDialog::Describe(ViewDescription& out) const {
  Window::Describe(out);
  out.spoken = "Entre ton code :";
}

void CodeDialog::PaintFace() {
  Window::PaintFace();
  PaintScope paint(this);
  graph::SetColor(DarkGrey);
  graph::OutTextXY(12, 37, "Entre ton code : ");
}

void CodeDialog::OnEvent(Event& event) {
  if (event.kind == KeyPress) {
    uint16_t& code = event.key().code;
    if (code >= 'a' && code <= 'z') code = uint16_t(code - 'a' + 'A');
    if (!AllowedInCode(code)) {
      event.Consume();
      return;
    }
  }
  Window::OnEvent(event);
  if (event.IsCommand(ListCodesCommand)) {
    event.Consume();
    ListCodes();
  }
}

void CodeDialog::ListCodes() {
  auto* list = new CodeListDialog();
  if (!list) {
    MessageBox("Mémoire insuffisante pour cette opération."_cp);
    return;
  }
  if (list->CodeCount() == 0) {
    DestroyView(list);
    MessageBox("Pas de codes déjà enregistrés."_cp);
    return;
  }
  CodeRecord chosen;
  if (ExecView(list, chosen.data()) != 1 || chosen.Code().empty()) return;
  LoadData(chosen.data());
  Display();
}

Text<8> AskPupilCode() {
  CodeRecord record;
  if (ExecView(new CodeDialog(), record.data()) != 1) return Text<8>();
  return record.Code();
}

}  // namespace tk
