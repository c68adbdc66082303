// A small program with the matching program's tool strip and its About box, for the
// end-to-end tests.
//
//   radio_demo FLAVOUR KIND [ARGS...] [/EGA]
//   KIND   tools              "Vérifier" (a blue ColourButton, key Enter) and the radio
//                             buttons "Lier", "Bouger", "Supprimer", "Bouger" selected;
//                             says tool=0, 1 or 3 on each ToolChangedCommand and
//                             verify=1 on "Vérifier"
//          about FILE TEXT    the picture message of FILE (\r in TEXT stands for 13)
#include <string>
#include <vector>

#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/lists/tests/demo_support.h"
#include "toolkit/controls/radio/colour_button.h"
#include "toolkit/controls/radio/picture_message.h"
#include "toolkit/controls/radio/radio_button.h"

namespace {

using namespace tk;

enum : uint16_t { VerifyCommand = 1871 };

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'r') {
      out += '\r';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

void Start(demo::DemoApp& app) {
  std::string kind = demo::Param(2);
  if (kind == "tools") {
    InsertView(new ColourButton(5, app.height - 47, VerifyCommand, "Vérifier"_cp, input::kEnter,
                                Blue));
    InsertView(new RadioButton(111, app.height - 39, "Lier"));
    auto* move = new RadioButton(185, app.height - 39, "Bouger");
    InsertView(move);
    InsertView(new RadioButton(275, app.height - 39, "Supprimer"));
    if (move) move->Press();
  } else if (kind == "about") {
    ShowPictureMessage(0, app.height - 232, Unescape(demo::Param(4)), demo::Param(3));
  }
}

void Handle(demo::DemoApp& app, Event& e) {
  if (e.IsCommand(ToolChangedCommand)) {
    // The radio buttons' bytes of the application's data record, in their order.
    std::vector<uint8_t> record(app.DataLength());
    app.StoreData(record.data());
    static constexpr int kModes[3] = {0, 1, 3};
    for (size_t i = 0; i < record.size() && i < 3; ++i)
      if (record[i]) demo::Say("tool", std::to_string(kModes[i]));
    e.Consume();
  } else if (e.IsCommand(VerifyCommand)) {
    demo::Say("verify", "1");
    e.Consume();
  }
}

}  // namespace

int main(int argc, char** argv) { return demo::Main(argc, argv, "radio_demo", Start, Handle); }
