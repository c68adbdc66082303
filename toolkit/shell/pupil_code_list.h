// The "Codes" dialog that the code dialog's " Lister " opens beside it: the codes of the
// score files of the current directory in a list of 6 rows (10 when there are more than
// 6), with two repeating arrow buttons that scroll it. Its data record is a CodeRecord:
// the current code.
#pragma once

#include "toolkit/controls/lists/item_list.h"
#include "toolkit/controls/window.h"
#include "toolkit/shell/score_file.h"

namespace tk {

// The codes as a list box; its part of a data record is the current code (9 bytes).
class CodeList : public ItemList {
 public:
  // The list owns `codes` (none: an empty list).
  CodeList(int x, int y, int height, Owned<ScoreCodeList> codes);

  void LoadData(const uint8_t* data) override {}
  void StoreData(uint8_t* data) override;
  uint16_t DataLength() override;
  std::string_view TypeName() const override { return "CodeList"; }

  Str ItemText(int i) const override;
  int ItemCount() const override;

  Owned<ScoreCodeList> codes;
};

class CodeListDialog : public Window {
 public:
  static constexpr int kWidth = 92, kListWidth = 64;
  static constexpr int kShortRows = 6, kLongRows = 10;

  CodeListDialog();  // at (500, 50); the list has the focus

  // The arrows repeat at the tick rate; a click outside cancels; nothing behind the
  // dialog sees any event while it is open.
  void OnEvent(Event& event) override;
  void PaintFace() override;  // the window, then the frame of the arrows' gutter
  std::string_view TypeName() const override { return "CodeListDialog"; }

  int CodeCount() const;

  CodeList* list = nullptr;  // none when it could not be made (status 1)
};

}  // namespace tk
