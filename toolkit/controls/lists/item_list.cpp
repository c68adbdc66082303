#include "toolkit/controls/lists/item_list.h"

#include <algorithm>

#include "platform/input/keys.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/views/application.h"

namespace tk {

ItemList::ItemList(int x, int y, int w, int h, int columns_)
    : View(x, y, w, h), columns(uint16_t(std::max(columns_, 1))) {
  flags = Selectable | ClickToActivate;
}

Str ItemList::ItemText(int) const { return Str(); }

int ItemList::ItemCount() const { return 0; }

int ItemList::RowsVisible() const { return std::max(height / kRowHeight, 1); }

// One blank character separates the columns. A width of 328 is 41 characters; less 1 gap that
// leaves 40, or 20 for each of two columns.
int ItemList::CharsPerColumn() const { return (width / 8 - columns + 1) / columns; }

// Items run down a column before the next one starts. With top 1, 10 rows and 20 characters, item
// 13 has offset 12: column 1, row 2, drawn at (168, 24).
void ItemList::PaintItem(int i, bool selected) {
  int offset = i - top;
  if (offset < 0 || offset >= PageSize()) return;
  int rows = RowsVisible();
  Str text = ItemText(i);
  PadTo(text, size_t(std::max(CharsPerColumn(), 0)));
  DrawLabel(text.view(), 8 * (CharsPerColumn() + 1) * (offset / rows),
            kRowHeight * (offset % rows), selected ? selectedText : normalText,
            selected ? selectedBack : normalBack);
}

void ItemList::DrawItem(int i, bool selected) {
  PaintScope paint(this);
  PaintItem(i, selected);
}

void ItemList::Display() {
  View::Display();
  PaintScope paint(this);
  for (int i = top; i < top + PageSize(); ++i) PaintItem(i, i == current);
}

void ItemList::SetCurrent(int i) {
  if (i == current) return;
  bool shown = Has(Drawn);
  // The old highlight must go while top is unchanged, since PaintItem places an item by its
  // distance from top.
  if (shown) DrawItem(current, false);
  int count = ItemCount();
  int page = PageSize();
  // The upper limit is applied last, so an empty list gives 0 and not 1.
  int now = std::min(std::max(i, 1), count);
  // Scrolls just far enough: with top 1 and a page of 20, going to item 25 makes item 6 the first.
  int first = top;
  while (now < first) --first;
  while (now - first >= page) ++first;
  // Keeps the last page full: 25 items on a page of 20 allow 6 as the highest first item. Fewer
  // items than a page give 0 or less, which the next step raises to 1.
  if (count - page + 1 < first) first = count - page + 1;
  if (first < 1) first = 1;
  // Any change of the first item shown repaints the page, also when only the limit to the
  // last page moved it (the items got fewer).
  bool scrolled = first != top;
  current = uint16_t(now);
  top = uint16_t(first);
  if (!shown) return;
  if (scrolled)
    Display();
  else
    DrawItem(current, true);
}

// Counts from 0. The gap belongs to the column on its left. In the list above, (180, 30) gives 10
// * (22 / 21) + 30 / 12 = 12, which is item 13 when top is 1.
int ItemList::ItemAt(int sx, int sy) const {
  Point o = Origin();
  return RowsVisible() * (((sx - o.x) / 8) / (CharsPerColumn() + 1)) + (sy - o.y) / kRowHeight;
}

void ItemList::OnEvent(Event& event) {
  View::OnEvent(event);
  bool ownerActive = owner && owner->IsActiveChain();
  switch (event.kind) {
    case DoubleClick: {
      if (!ownerActive || !ContainsMouse(event)) return;
      int i = top + ItemAt(event.mouse().x, event.mouse().y);
      if (i == current)
        PostCommand(AcceptCommand, this);
      else if (i <= ItemCount())
        SetCurrent(i);
      event.Consume();
      return;
    }
    case LeftDown: {
      if (!ownerActive || !ContainsMouse(event)) return;
      if (!Has(Active)) Activate();
      int i = top + ItemAt(event.mouse().x, event.mouse().y);
      if (i <= ItemCount()) SetCurrent(i);
      event.Consume();
      return;
    }
    case KeyPress: {
      if (!IsActiveChain()) return;
      int rows = RowsVisible(), page = PageSize();
      switch (event.key().code) {
        case input::kEnter: PostCommand(AcceptCommand, this); break;
        case input::kUp: if (current > 1) MoveBy(-1); break;
        case input::kDown: if (current < ItemCount()) MoveBy(1); break;
        case input::kLeft: MoveBy(-rows); break;
        case input::kRight: MoveBy(rows); break;
        case input::kPgUp: MoveBy(-page); break;
        case input::kPgDn: MoveBy(page); break;
        case input::kCtrlPgUp: SetCurrent(1); break;
        case input::kCtrlPgDn: SetCurrent(ItemCount()); break;
        default: return;
      }
      event.Consume();
      return;
    }
    case Command:
      if (!IsActiveChain()) return;
      if (event.command().number == PreviousItemCommand) {
        if (current > 1) MoveBy(-1);
      } else if (event.command().number == NextItemCommand) {
        if (current < ItemCount()) MoveBy(1);
      } else {
        return;
      }
      event.Consume();
      return;
    default:
      return;
  }
}

// The last page may be partly empty, so the lines stop at the last item.
void ItemList::Describe(ViewDescription& out) const {
  int last = std::min(top + PageSize() - 1, ItemCount());
  for (int i = top; i <= last; ++i) out.lines.push_back(ItemText(i).str());
  out.text = ItemText(current).str();
}

}  // namespace tk
