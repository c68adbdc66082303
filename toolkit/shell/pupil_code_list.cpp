#include "toolkit/shell/pupil_code_list.h"

#include "platform/graph/graph.h"
#include "toolkit/controls/button.h"
#include "toolkit/shell/pupil_identity.h"
#include "toolkit/views/application.h"

namespace tk {

namespace {

int RowsFor(const ScoreCodeList* codes) {
  return codes && codes->Count() > CodeListDialog::kShortRows ? CodeListDialog::kLongRows
                                                              : CodeListDialog::kShortRows;
}

// An arrow of the gutter: character 30 (up) or 31 (down), repeating while held, no key.
Button* Arrow(int x, int y, uint16_t command, char glyph) {
  auto* arrow = new Button(x, y, command, std::string_view(&glyph, 1), 0);
  if (arrow) arrow->options |= RepeatingControl;
  return arrow;
}

}  // namespace

CodeList::CodeList(int x, int y, int height, Owned<ScoreCodeList> list)
    : ItemList(x, y, CodeListDialog::kListWidth, height, 1), codes(std::move(list)) {
  if (ItemCount() == 0) current = 0;
}

Str CodeList::ItemText(int i) const { return codes ? codes->GetText(i) : Str(); }

int CodeList::ItemCount() const { return codes ? codes->Count() : 0; }

void CodeList::StoreData(uint8_t* data) {
  CodeRecord record;
  record.Set(ItemText(current));
  std::copy(std::begin(record.bytes), std::end(record.bytes), data);
}

uint16_t CodeList::DataLength() { return sizeof(CodeRecord::bytes); }

CodeListDialog::CodeListDialog() : Window(500, 50, kWidth, 0, "Codes") {
  Owned<ScoreCodeList> codes = ScoreCodes();
  int listHeight = ItemList::kRowHeight * RowsFor(codes.get());
  height = int16_t(listHeight + 21);
  // Without room for the list, the codes go with `codes`.
  list = new CodeList(4, 19, listHeight, std::move(codes));
  if (list) list->Activate();
  Attach(list);
  Attach(Arrow(width - 19, 19, PreviousItemCommand, 30));
  Attach(Arrow(width - 19, height - 19, NextItemCommand, 31));
}

int CodeListDialog::CodeCount() const { return list ? list->ItemCount() : 0; }

void CodeListDialog::PaintFace() {
  Window::PaintFace();
  PaintScope paint(this);
  graph::SetColor(Black);
  graph::Rectangle(width - 20, 18, width - 1, height - 1);
}

void CodeListDialog::OnEvent(Event& event) {
  if (event.IsCommand(PreviousItemCommand) || event.IsCommand(NextItemCommand)) WaitTicks(1);
  if (event.kind == LeftDown && !ContainsMouse(event))
    PostCommand(CancelCommand, this);
  Window::OnEvent(event);
  event.Consume();
}

}  // namespace tk
