// A small program that runs a list box or the file selector, for the end-to-end tests.
//
//   lists_demo FLAVOUR KIND [ARGS...] [/EGA]
//   KIND   items COUNT        a window "LISTE" around a list of COUNT items "Élément i"
//                             in two columns of ten rows; says end= and current= when it
//                             closes
//          choose MASK        the file selector; says chosen=[path]
#include <cstdlib>

#include "toolkit/controls/lists/file_window.h"
#include "toolkit/controls/lists/item_list.h"
#include "toolkit/controls/lists/tests/demo_support.h"
#include "toolkit/controls/lists/tests/numbered_list.h"
#include "toolkit/controls/window.h"

namespace {

using namespace tk;
using tk::sample::NumberedList;

class ListWindow : public Window {
 public:
  explicit ListWindow(int count) : Window(100, 80, 336, 142, "LISTE") {
    list = new NumberedList(4, kTitleBandHeight, 328, 120, 2, count);
    if (list) list->Activate();
    Attach(list);
  }
  NumberedList* list;
};

void Start(demo::DemoApp&) {
  std::string kind = demo::Param(2);
  if (kind == "items") {
    auto* w = new ListWindow(std::atoi(demo::Param(3).c_str()));
    if (!w || !w->list) return;
    application->AppendChildren(w);
    uint8_t end = RunModal(w);
    demo::Say("end", std::to_string(end));
    demo::Say("current", std::to_string(w->list->current));
    tk::DestroyView(w);
  } else if (kind == "choose") {
    demo::Say("chosen", "[" + ChooseFile(demo::Param(3)).str() + "]");
  }
}

}  // namespace

int main(int argc, char** argv) { return demo::Main(argc, argv, "lists_demo", Start); }
