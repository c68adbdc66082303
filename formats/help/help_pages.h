// The pages of a help file. A line beginning with "#" ends the page being read; the first
// non-empty line after the start or after such a line opens the next page, and every line
// after it belongs to that page, empty ones included. The text after the last "#" line is
// not a page. Pages are numbered from 1 in file order.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/storage/pointer_collection.h"
#include "toolkit/storage/string_list.h"

namespace tk {

class HelpPages : public PointerCollection {
 public:
  // Codes of their own: 2 the file cannot be opened, 4 a line cannot be read; 1 is the
  // collections' out of memory.
  // 7: the file is too large (StringList's kTooLarge).
  enum : uint16_t { kOpenFailed = 2, kReadFailed = 4, kTooLarge = StringList::kTooLarge };

  // Where the pages stand in the file, for the teacher's checker: the line (from 1) each
  // page begins on (its lines follow one another), and the first line of text that no
  // "#" line closes (0 when there is none).
  struct Lines {
    std::vector<int> firstLine;
    int unclosed = 0;
  };

  explicit HelpPages(std::string_view fileName, Lines* lines = nullptr);
  ~HelpPages() override;

  Str ErrorText() override;
  void FreeItem(void* item) override;  // destroys the page

  // Page n (1-based); nullptr outside 1..Count().
  StringList* Page(int n) const { return static_cast<StringList*>(At(n)); }
};

}  // namespace tk
