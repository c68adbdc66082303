// A scrolling view of a list of texts: 12-pixel rows of 8-pixel characters, scrolled by
// the arrow keys, PgUp/PgDn, Home and Ctrl+PgUp/PgDn; it also searches, saves the lines to
// a file (in UTF-8) and prints them. Its commands are offered to any owner that posts them.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/storage/string_list.h"
#include "toolkit/system/memory.h"
#include "toolkit/views/view.h"

namespace tk {

enum : uint16_t {
  NextPageCommand = 6,
  PrevPageCommand = 7,
  SaveTextCommand = 23,
  AskSearchCommand = 30,
  FindNextCommand = 31,
  PrintTextCommand = 32,
  LineUpCommand = 40,
  LineDownCommand = 41,
};

class TextViewer : public View {
 public:
  static constexpr int kRowHeight = 12;
  static constexpr int kCharWidth = 8;
  static constexpr int kMaxColumn = 255;

  TextViewer(int x, int y, int width, int height);

  void OnEvent(Event& event) override;
  void Display() override;           // the view's, then every row
  std::string_view TypeName() const override { return "TextViewer"; }
  void Describe(ViewDescription& out) const override;  // the rows as shown

  virtual Str GetLine(int32_t n) const;  // the empty text outside the lines
  virtual int32_t LineCount() const;
  // Every line, three blanks in, then a form feed, through the printer channel.
  virtual void Print();

  // Afterwards 1 ≤ leftCol ≤ 255 and 1 ≤ topLine ≤ LineCount(), or topLine = 0 when there
  // is no line: the last line can come up to the first row, no further.
  void ScrollBy(int dCol, int32_t dLine);
  // The next line after the top one holding searchText, a-z folded to capitals (accented
  // letters must match exactly), becomes the top line. Never wraps.
  bool FindNext();
  // Writes every line to the file (asking for its name when it is empty), in UTF-8. A
  // failed save leaves an existing file as it was.
  void SaveText(std::string_view fileName);

  int Rows() const { return height / kRowHeight; }
  // Row r (from 1) as drawn: the line from leftCol on, padded or cut to the view's width.
  Str RowText(int r) const;

  // Shows `own`, which the viewer keeps until it is given others or destroyed.
  void TakeLines(Owned<StringList> own) {
    ownLines_ = std::move(own);
    lines = ownLines_.get();
  }

  const StringList* lines = nullptr;  // shown (its own or another's); none shows nothing
  int32_t topLine = 0;          // the line in the first row, from 1
  uint16_t leftCol = 1;         // the first character shown in each row, 1..255
  Text<80> searchText;
  uint16_t hStep = 1;  // columns a Left or Right key moves
  uint16_t vStep = 1;  // lines an Up or Down key or a line command moves

 private:
  Owned<StringList> ownLines_;
};

}  // namespace tk
