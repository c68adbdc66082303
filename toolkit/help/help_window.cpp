#include "toolkit/help/help_window.h"

#include "platform/graph/graph.h"
#include "platform/text/cp437.h"
#include "platform/input/keys.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/views/application.h"

namespace tk {

HelpWindow::HelpWindow(std::string_view fileName, int page)
    : Window((graph::MaxX() - kWidth) / 2, (graph::MaxY() - (kHeight + 8)) / 2, kWidth,
             kHeight, "AIDE") {
  // 10 rows of 40 characters; it has the focus when the window opens.
  viewer = new HelpViewer(8, 24, kViewerWidth, kViewerHeight, fileName, page);
  if (viewer) viewer->Activate();
  Attach(viewer);
  Attach(new Button(45, 144, NextPageCommand, " SUIV ", input::kPgDn));
  Attach(new Button(148, 144, AcceptCommand, "  OK  ", input::kEnter));
  Attach(new Button(251, 144, PrevPageCommand, " PREC ", input::kPgUp));
}

void ShowHelp(std::string_view fileName, int page) {
  auto* window = new HelpWindow(fileName, page);
  if (!window) {
    MessageBox("Mémoire insuffisante pour cette opération."_cp);
    return;
  }
  if (window->StatusOk()) {
    ExecView(window);
    return;
  }
  Str why = window->ErrorText();
  DestroyView(window);
  MessageBox(why.view());
}

}  // namespace tk
