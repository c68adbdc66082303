// The one-line text entry field: a white sunken field as wide as its capacity (no
// scrolling), an XOR caret in two shapes (insert: a double bar; overwrite: a box), mouse
// placement of the caret, the usual editing keys, and Tab/Shift-Tab (Down/Up) moves to
// the other selectable children of its owner. Its part of a data record is its text as a
// counted string of its capacity (capacity + 1 bytes).
#pragma once

#include <cstdint>

#include "toolkit/system/memory.h"
#include "toolkit/views/view.h"

namespace tk {

class EditLine : public View {
 public:
  // 8 pixels a character + 8 wide, 16 high; capacity 1-255. Without its text block the
  // field has status 1.
  EditLine(int x, int y, int capacity);

  ~EditLine() override;
  void OnEvent(Event& event) override;
  void Display() override;
  void PaintFace() override;
  void LoadData(const uint8_t* data) override;
  void StoreData(uint8_t* data) override;
  uint16_t DataLength() override { return uint16_t(capacity + 1); }
  void Activate() override;
  void Deactivate() override;
  std::string_view TypeName() const override { return "EditLine"; }
  void Describe(ViewDescription& out) const override;

  // Redraws the text from position `from` on (the caret hidden meanwhile, shown again
  // while the field is active).
  virtual void DrawText(int from);
  virtual void ToggleCaret();
  virtual void HideCaret();
  virtual void ShowCaret();
  virtual void MoveCaret(int position);
  virtual bool AcceptsChar(uint16_t code);  // 32 to 255

  std::string_view Value() const { return TextOf(text); }
  int Length() const { return text ? text[0] : 0; }

  // Invariants: 0 <= caretPos <= Length() <= capacity; caretShown tells whether the XOR
  // caret is on the screen.
  uint16_t capacity;
  uint16_t caretPos = 0;
  HeapText* text;  // capacity + 1 bytes
  bool insertMode = true;
  bool caretShown = false;

 private:
  void Type(uint8_t c);
  void FocusSibling(bool forward);
  void Delete(int position);  // removes the character at `position` (0-based)
};

}  // namespace tk
