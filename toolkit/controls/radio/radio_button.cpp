/*
 * Draws a round button with its label and keeps its group exclusive. Press marks this button
 * first, then asks every other pressed button of the group to release; Release agrees only when it
 * finds another one pressed. The group is looked up on each call through the prev and next links,
 * so no member list has to be kept up to date.
 */
#include "toolkit/controls/radio/radio_button.h"

#include "platform/graph/graph.h"
#include "toolkit/controls/colours.h"
#include "toolkit/views/application.h"

namespace tk {
namespace {

constexpr int kCentre = 6;

// The radio buttons of the group of `button`: its siblings that carry the tag, itself
// included. Walks the sibling chain, so it works before the chain has an owner too.
template <typename F>
void ForEachInGroup(View* button, F f) {
  View* first = button;
  while (first->prev) first = first->prev;
  // Siblings of other types fail the cast and are skipped, so labels or plain buttons may stand
  // between the radio buttons.
  for (View* v = first; v; v = v->next) {
    auto* radio = dynamic_cast<RadioButton*>(v);
    if (radio && radio->kindTag == RadioButton::kTag) f(radio);
  }
}

void Disc(int radius, uint8_t colour) {
  graph::SetColor(colour);
  graph::SetFillStyle(graph::kSolidFill, colour);
  graph::PieSlice(kCentre, kCentre, 0, 360, radius);
}

}  // namespace

RadioButton::RadioButton(int cx, int cy, std::string_view text)
    : CommandControl(cx - kCentre, cy - kCentre, 0, 12, 0, 0, CaseInsensitiveKey | ToggleControl),
      label(text) {
  width = int16_t(8 * label.size() + 22);
  flags = 0;
  cursorShape = &HandCursor;
}

void RadioButton::Display() {
  if (!Has(Drawn)) {
    PaintScope paint(this);
    Disc(4, White);
    graph::SetColor(Black);
    graph::Arc(kCentre, kCentre, 45, 225, 5);
    graph::SetColor(White);
    graph::Arc(kCentre, kCentre, 225, 45, 5);
    if (!label.empty()) {
      graph::SetColor(Black);
      graph::OutTextXY(22, 2, label.view());
    }
    flags |= Drawn;
  }
  // The white disc of radius 4 covers the dot of radius 2, so releasing needs no repaint of ring
  // or label.
  PaintScope paint(this);
  if (pressed)
    Disc(2, Black);
  else
    Disc(4, White);
}

void RadioButton::StoreData(uint8_t* data) { data[0] = pressed ? 1 : 0; }

void RadioButton::Describe(ViewDescription& out) const {
  CommandControl::Describe(out);
  out.caption = label.str();
  out.tag = kindTag.str();
}

bool RadioButton::OtherPressed() {
  bool found = false;
  ForEachInGroup(this, [&](RadioButton* r) { found = found || (r != this && r->pressed); });
  return found;
}

void RadioButton::Press() {
  // Must come before the loop: the others refuse to release until this button counts as pressed.
  CommandControl::Press();
  PostCommand(ToolChangedCommand, this);
  ForEachInGroup(this, [&](RadioButton* r) {
    if (r != this && r->pressed) r->Release();
  });
}

void RadioButton::Release() {
  if (OtherPressed()) CommandControl::Release();
}

}  // namespace tk
