// A list of `count` items "Élément 1", "Élément 2", ... for the tests and the demo.
#pragma once

#include "platform/text/cp437.h"
#include "toolkit/controls/lists/item_list.h"

namespace tk::sample {

class NumberedList : public ItemList {
 public:
  NumberedList(int x, int y, int w, int h, int columns, int count)
      : ItemList(x, y, w, h, columns), count(count) {
    if (count == 0) current = 0;
  }
  int ItemCount() const override { return count; }
  Str ItemText(int i) const override { return i < 1 || i > count ? Str() : Name(i); }
  static Str Name(int i) {
    Str text("Élément "_cp);
    text.Append(IntToText(i).view());
    return text;
  }

  int count;
};

}  // namespace tk::sample
