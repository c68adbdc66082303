#include "toolkit/controls/lists/file_window.h"

#include "platform/graph/graph.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/views/application.h"

namespace tk {
namespace {

// 2 * 168 - 8 = 328 by 12 * 10 = 120 pixels, which makes the window 336 by 142.
constexpr int kListWidth = FileList::WidthFor(FileWindow::kColumns);
constexpr int kListHeight = FileList::HeightFor(FileWindow::kRows);
constexpr int kWidth = kListWidth + 8;
constexpr int kHeight = kListHeight + 22;

}  // namespace

FileWindow::FileWindow(std::string_view mask, std::string_view firstFolder)
    : Window((graph::MaxX() - kWidth) / 2, (graph::MaxY() - kHeight) / 2, kWidth, kHeight,
             "FICHIERS"),
      list(new FileList(kColumns, kRows, mask, firstFolder)) {
  if (list) {
    list->x = 4;
    list->y = kTitleBandHeight;
    list->Activate();
  }
  Attach(list);
}

void FileWindow::DrawFrame() {
  Window::DrawFrame();
  PaintScope paint(this);
  graph::SetColor(Black);
  // x 168 lies in the gap between the columns: the first ends at 4 + 160 - 1 = 163 and the second
  // starts at 4 + 168 = 172.
  graph::Line(width / 2, kTitleBandHeight, width / 2, height - 1);
}

Str ChooseFile(std::string_view mask, std::string_view firstFolder) {
  View* previous = application->ActiveChild();
  auto* window = new FileWindow(mask, firstFolder);
  if (!window || !window->list) {
    DestroyView(window);
    MessageBox("Mémoire insuffisante pour cette opération."_cp);
    return Str();
  }
  application->AppendChildren(window);
  Str path;
  if (RunModal(window) == kAccepted) path = window->list->SelectedPath();
  DestroyView(window);
  if (previous) previous->Activate();
  return path;
}

}  // namespace tk
