#include "toolkit/controls/edit_line.h"

#include <algorithm>
#include <cstring>

#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/system/app_options.h"

namespace tk {

namespace {
// The length of the text is held in one byte, hence the ceiling of 255.
int ClampCapacity(int capacity) { return std::clamp(capacity, 1, 255); }
}  // namespace

EditLine::EditLine(int x, int y, int cap)
    : View(x, y, 8 * ClampCapacity(cap) + 8, 16),
      capacity(uint16_t(ClampCapacity(cap))),
      text(NewEmptyText(uint8_t(capacity))) {
  flags = Selectable | ClickToActivate;
  if (!text) status = kStatusNoMemory;
}

EditLine::~EditLine() { FreeBlock(text, size_t(capacity) + 1); }

void EditLine::Describe(ViewDescription& out) const { out.text = std::string(Value()); }

void EditLine::PaintFace() {
  PaintScope paint(this);
  FillBar(0, 0, width - 1, height - 1, White);
  Bevel(0, 0, width, height, FieldBevel);
  caretShown = false;  // the fresh face has no caret on it
}

void EditLine::Display() {
  View::Display();
  DrawText(0);
}

// Clears to the end of the field, not just to the end of the text, so that characters left over
// from a longer text vanish. With capacity 10 and from 3 the bar covers x 27 to 85 and the text
// starts at x 28.
void EditLine::DrawText(int from) {
  // The bar would wipe the caret while caretShown still said true, and the next toggle would then
  // draw a caret instead of removing one.
  HideCaret();
  {
    PaintScope paint(this);
    FillBar(8 * from + 3, 3, 8 * capacity + 5, 12, White);
    graph::SetColor(Black);
    std::string_view value = Value();
    if (from < int(value.size())) graph::OutTextXY(8 * from + 4, 4, value.substr(size_t(from)));
  }
  if (Has(Active)) ShowCaret();
}

void EditLine::ToggleCaret() {
  {
    PaintScope paint(this);
    graph::SetWriteMode(graph::kXorPut);
    graph::SetColor(DarkGrey);
    int left = 8 * caretPos;
    if (insertMode) {
      graph::Line(left + 3, 3, left + 3, 12);
      graph::Line(left + 4, 3, left + 4, 12);
    } else {
      // The two sides own the corner pixels and the horizontal lines stop one pixel short of them.
      // A pixel drawn twice in XOR mode would cancel itself.
      graph::Line(left + 3, 2, left + 3, 12);
      graph::Line(left + 12, 2, left + 12, 12);
      graph::Line(left + 4, 2, left + 11, 2);
      graph::Line(left + 4, 12, left + 11, 12);
    }
    graph::SetWriteMode(graph::kCopyPut);
  }
  caretShown = !caretShown;
}

void EditLine::HideCaret() {
  if (caretShown) ToggleCaret();
}

void EditLine::ShowCaret() {
  if (!caretShown) ToggleCaret();
}

// Hides at the old position before caretPos changes; any position is accepted and limited to the
// text.
void EditLine::MoveCaret(int position) {
  HideCaret();
  caretPos = uint16_t(std::clamp(position, 0, Length()));
  ShowCaret();
}

bool EditLine::AcceptsChar(uint16_t code) { return code >= 32 && code <= 255; }

void EditLine::LoadData(const uint8_t* data) {
  if (!text) return;
  std::memcpy(text, data, size_t(capacity) + 1);
  // A record is only trusted as far as the field reaches.
  if (text[0] > capacity) text[0] = uint8_t(capacity);
  if (appOptions().caretStaysOnLoad) {
    // The caret stays where it was, as far as the new text allows; one that must move back
    // leaves the screen first, so that its XOR drawing keeps matching caretShown.
    if (caretPos > text[0]) {
      if (Has(Drawn)) HideCaret();
      caretPos = text[0];
    }
    return;
  }
  if (Has(Drawn)) HideCaret();
  caretPos = text[0];
}

void EditLine::StoreData(uint8_t* data) {
  if (text)
    std::memcpy(data, text, size_t(capacity) + 1);
  else
    std::memset(data, 0, size_t(capacity) + 1);
}

void EditLine::Activate() {
  View::Activate();
  if (Has(Drawn)) ShowCaret();
}

void EditLine::Deactivate() {
  if (Has(Drawn)) HideCaret();
  View::Deactivate();
}

// Needs 0 <= position < Length(), and leaves the redrawing to the caller. Character i sits at
// text[1 + i]: deleting position 1 of "ABCD" moves 4 - 1 - 1 = 2 bytes down and gives "ACD" with
// count 3.
void EditLine::Delete(int position) {
  int length = Length();
  std::memmove(text + 1 + position, text + 2 + position, size_t(length - position - 1));
  text[0] = uint8_t(length - 1);
}

void EditLine::Type(uint8_t c) {
  int length = Length();
  // At the end of the text there is nothing to overwrite, so both modes append there, with a move
  // of 0 bytes.
  if (caretPos == length || insertMode) {
    // A full field drops the character, though OnEvent still consumes the key. Overwriting inside
    // a full text stays possible.
    if (length >= capacity) return;
    std::memmove(text + 2 + caretPos, text + 1 + caretPos, size_t(length - caretPos));
    text[1 + caretPos] = c;
    text[0] = uint8_t(length + 1);
  } else {
    text[1 + caretPos] = c;
  }
  DrawText(caretPos);
  MoveCaret(caretPos < Length() ? caretPos + 1 : caretPos);
}

// Goes round the children as a ring, from the last to the first and back. The search ends because
// this field is itself Selectable; coming back to it means there is no other candidate.
void EditLine::FocusSibling(bool forward) {
  if (!owner) return;
  View* v = this;
  do {
    if (forward) {
      v = v->next ? v->next : owner->firstChild;
    } else if (v->prev) {
      v = v->prev;
    } else {
      while (v->next) v = v->next;
    }
  } while (!v->Has(Selectable));
  if (v != this) v->Activate();
}

void EditLine::OnEvent(Event& event) {
  View::OnEvent(event);
  if (!text) return;
  if (event.kind == LeftDown && ContainsMouse(event) && IsActiveChain()) {
    MoveCaret((event.mouse().x - Origin().x) / 8);  // clamped to 0..length
    event.Consume();
    return;
  }
  if (event.kind != KeyPress || !IsActiveChain()) return;
  uint16_t code = event.key().code;
  int length = Length();
  switch (code) {
    case input::kIns:
      HideCaret();
      insertMode = !insertMode;
      ShowCaret();
      break;
    case input::kShiftTab:
    case input::kUp:
      FocusSibling(false);
      break;
    case input::kHome:
      MoveCaret(0);
      break;
    case input::kLeft:
      if (caretPos > 0) MoveCaret(caretPos - 1);
      break;
    case input::kRight:
      if (caretPos < length) MoveCaret(caretPos + 1);
      break;
    case input::kEnd:
      MoveCaret(length);
      break;
    case input::kTab:
    case input::kDown:
      FocusSibling(true);
      break;
    case input::kCtrlY:
      text[0] = 0;
      MoveCaret(0);
      PaintFace();
      caretPos = 0;
      caretShown = false;
      ShowCaret();
      break;
    case input::kDel:
      if (insertMode && caretPos == length) break;
      if (length == 0) break;
      // In overwrite mode at the end there is no character after the caret.
      if (caretPos < length) Delete(caretPos);
      DrawText(caretPos);
      MoveCaret(caretPos);
      break;
    case input::kBackspace:
      if (caretPos > 0) {
        Delete(caretPos - 1);
        DrawText(caretPos - 1);
        MoveCaret(caretPos - 1);
      }
      break;
    default:
      if (!AcceptsChar(code)) return;  // Enter, Escape, function keys: for the window
      Type(uint8_t(code));
      break;
  }
  event.Consume();
}

}  // namespace tk
