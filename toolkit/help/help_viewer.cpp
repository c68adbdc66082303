#include "toolkit/help/help_viewer.h"

#include <algorithm>

#include "platform/input/keys.h"

namespace tk {

HelpViewer::HelpViewer(int x, int y, int width, int height, std::string_view fileName,
                       int page)
    : TextViewer(x, y, width, height), pages(fileName) {
  if (!pages.Ok()) {
    status = kPagesFailed;
    return;
  }
  // With 4 pages, 9 becomes 4 and -3 becomes 1. The inner max keeps the upper bound at 1 for an
  // empty file, because clamp needs low <= high.
  currentPage = uint16_t(std::clamp<int>(page, 1, std::max<int>(pages.Count(), 1)));
  if (pages.Count() == 0) currentPage = 0;
  lines = pages.Page(currentPage);
  topLine = 1;
}

HelpViewer::~HelpViewer() {
  pages.DeleteAll();
  lines = nullptr;
}

Str HelpViewer::ErrorText() {
  return status == kPagesFailed ? pages.ErrorText() : TextViewer::ErrorText();
}

void HelpViewer::ShowPage(int p) {
  currentPage = uint16_t(p);
  lines = pages.Page(p);
  topLine = 1;
  leftCol = 1;
  Display();
}

void HelpViewer::OnEvent(Event& event) {
  if (event.IsKey(input::kPgUp) || event.IsKey(input::kPgDn)) return;
  TextViewer::OnEvent(event);
  if (event.IsCommand(NextPageCommand)) {
    if (currentPage < pages.Count()) ShowPage(currentPage + 1);
    event.Consume();
  } else if (event.IsCommand(PrevPageCommand)) {
    if (currentPage > 1) ShowPage(currentPage - 1);
    event.Consume();
  }
}

}  // namespace tk
