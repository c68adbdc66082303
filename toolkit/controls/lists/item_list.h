// A list box: numbered items (from 1) in one or more columns of fixed-width text rows, the
// current one highlighted, scrolled by whole items. The mouse selects (a double click on
// the current item accepts), the keyboard moves by items, columns and pages, Enter
// accepts. The items come from descendants through ItemText and ItemCount.
#pragma once

#include <cstdint>

#include "toolkit/controls/colours.h"
#include "toolkit/views/view.h"

namespace tk {

enum : uint16_t {
  PreviousItemCommand = 40,  // the list moves up one item
  NextItemCommand = 41,      // the list moves down one item
};

class ItemList : public View {
 public:
  static constexpr int kRowHeight = 12;

  // Selectable, activated by a click; `columns` below 1 counts as 1.
  ItemList(int x, int y, int width, int height, int columns);

  void OnEvent(Event& event) override;
  // The whole page from `top` on; places past the last item get blank labels, which erase
  // what an earlier page showed there.
  void Display() override;
  std::string_view TypeName() const override { return "ItemList"; }
  // lines: the items of the page shown; text: the current item.
  void Describe(ViewDescription& out) const override;

  // Item i (1-based); the empty text outside 1..ItemCount(). The base has no items.
  virtual Str ItemText(int i) const;
  virtual int ItemCount() const;
  // Item i at its place on the page, padded or cut to the column; nothing when it is not
  // on the page.
  virtual void DrawItem(int i, bool selected);
  virtual int CharsPerColumn() const;  // (width / 8 - columns + 1) / columns

  // At least 1, so that a page always holds an item.
  int RowsVisible() const;
  int PageSize() const { return RowsVisible() * columns; }

  // Makes item i current (clamped to 1..ItemCount(), 0 for an empty list), scrolling the
  // page just enough to show it. Paints only a list already on the screen.
  void SetCurrent(int i);
  void MoveBy(int d) { SetCurrent(current + d); }
  // The place under a screen point, counted from `top`.
  int ItemAt(int screenX, int screenY) const;

  // Invariant once displayed: current is 0 (empty list) or top <= current < top + page.
  uint16_t current = 1;
  uint16_t top = 1;
  uint16_t columns;
  uint8_t normalBack = LightGrey;
  uint8_t normalText = Black;
  uint8_t selectedBack = DarkGrey;
  uint8_t selectedText = White;

 private:
  void PaintItem(int i, bool selected);  // inside a drawing bracket
};

}  // namespace tk
