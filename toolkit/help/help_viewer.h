// The text viewer of a help file: it owns the file's pages and shows one at a time.
// PgUp and PgDn are left to the buttons whose hot keys they are; the page commands (6
// next, 7 previous) turn the pages.
#pragma once

#include <cstdint>
#include <string_view>

#include "formats/help/help_pages.h"
#include "toolkit/help/text_viewer.h"

namespace tk {

class HelpViewer : public TextViewer {
 public:
  enum : uint8_t { kPagesFailed = 11 };  // status: the pages could not be read

  // The whole file name is used: a program directory on Linux easily passes the PC's 79
  // characters, and a cut name would name another file. A page below 1 opens page 1, one
  // beyond the last opens the last (0 when the file has no page).
  HelpViewer(int x, int y, int width, int height, std::string_view fileName, int page);

  ~HelpViewer() override;  // the pages go, then the text viewer
  void OnEvent(Event& event) override;
  Str ErrorText() override;          // status 11: the pages' text
  std::string_view TypeName() const override { return "HelpViewer"; }

  // Page p becomes the one shown, from its first line and column.
  void ShowPage(int p);

  HelpPages pages;           // `lines` always refers to one of them, or to none
  uint16_t currentPage = 0;  // 0 when the file has no page
};

}  // namespace tk
