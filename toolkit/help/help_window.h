// The "AIDE" window: one page of a help file at a time, with " SUIV ", "  OK  " and
// " PREC ". ShowHelp is what the rest of the system calls.
#pragma once

#include <string_view>

#include "toolkit/controls/window.h"
#include "toolkit/help/help_viewer.h"

namespace tk {

class HelpWindow : public Window {
 public:
  static constexpr int kWidth = 336, kHeight = 176;
  // The viewer: one page shows kPageRows lines of kPageColumns characters without scrolling.
  static constexpr int kViewerWidth = 320, kViewerHeight = 120;
  static constexpr int kPageRows = kViewerHeight / TextViewer::kRowHeight;
  static constexpr int kPageColumns = kViewerWidth / TextViewer::kCharWidth;

  // Centred on the screen (vertically as if 8 pixels higher). A viewer that could not read
  // its file leaves the window unsound; its ErrorText then tells why.
  HelpWindow(std::string_view fileName, int page);
  std::string_view TypeName() const override { return "HelpWindow"; }

  HelpViewer* viewer = nullptr;  // none when it could not be made
};

// Shows the help file from the page (below 1: the first; beyond the last: the last) until
// the pupil closes the window. When the file cannot be read, a message box says why
// instead ("Ouverture du fichier impossible." for a missing file).
void ShowHelp(std::string_view fileName, int page);

}  // namespace tk
