#include "trialien/element_card.h"

#include "platform/graph/graph.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/system/random.h"
#include "toolkit/views/application.h"
#include "trialien/xor_pen.h"

namespace trialien {

uint16_t toolMode = LinkTool;

namespace {

// The tool strip and the bottom bar take the lowest 50 rows of the application.
constexpr int kBarsHeight = 50;

// A negative span would turn into a huge unsigned range, so it becomes 0.
uint32_t Range(int span) { return span > 0 ? uint32_t(span) : 0; }

}  // namespace

ElementCard* AsCard(tk::View* view) {
  // Both the type and the tag must match; a null view simply gives nullptr.
  auto* card = dynamic_cast<ElementCard*>(view);
  return card && card->tag == kCardTag ? card : nullptr;
}

ElementCard* CardAt(int screenX, int screenY) {
  if (!tk::application) return nullptr;
  for (tk::View* v = tk::application->firstChild; v; v = v->next) {
    ElementCard* card = AsCard(v);
    if (card && card->Contains(screenX, screenY)) return card;
  }
  return nullptr;
}

bool OverlapsCard(const ElementCard* card, int x, int y) {
  if (!tk::application) return false;
  for (tk::View* v = tk::application->firstChild; v; v = v->next) {
    const ElementCard* other = AsCard(v);
    // Skipping the card itself lets it move by a few pixels without colliding with its own old
    // place.
    if (!other || other == card) continue;
    // For a card 30 wide and another at x = 100, 50 wide, the columns clash from x = 71 to 149; at
    // 70 and 150 they just touch.
    if (x < other->x + other->width && x > other->x - card->width &&
        y < other->y + other->height && y > other->y - card->height)
      return true;
  }
  return false;
}

ElementCard::ElementCard(int width_, int height_, int group_)
    : View(0, 0, width_, height_), group(int16_t(group_)) {
  // Ranges for 640 x 480 are 630 - width and 410; the work area's height bounds y on
  // smaller screens so that the cards stay above the tool strip.
  int screenW = tk::application ? tk::application->width : 640;
  int screenH = tk::application ? tk::application->height : 480;
  // On a 640-pixel screen a card 96 wide gets a range of 630 - 96 = 534.
  uint32_t xRange = Range(WidestCard(screenW) - width);
  uint32_t yRange = Range(screenH - kBarsHeight - 20);
  int nx = 0, ny = 0;
  for (int tries = 0; tries < kPlacementTries; ++tries) {
    nx = int(tk::Random(xRange));
    ny = int(tk::Random(yRange));
    if (!OverlapsCard(this, nx, ny)) break;
  }
  x = int16_t(nx);
  y = int16_t(ny);
}

void ElementCard::Describe(tk::ViewDescription& out) const { out.tag = tag.str(); }

void ElementCard::TakeUnder() {
  if (under) under->Grab(0, 0, width, height);
  else under = tk::Picture::InitGrab(0, 0, width, height);
}

void ElementCard::Display() {
  // Without a face to put back (its image could not be kept) the card is painted afresh.
  bool hasFace = face && face->image;
  // Clearing the flag makes View::Display run PaintFace again.
  if (!hasFace) flags &= uint16_t(~tk::Drawn);
  bool painted = !Has(tk::Drawn);  // PaintFace runs, and saves the screen under the card
  View::Display();
  tk::PaintScope paint(this);
  if (!hasFace) {
    // The outline is drawn before the grab, so it becomes part of the saved face.
    graph::SetColor(tk::Black);
    graph::Rectangle(0, 0, width - 1, height - 1);
    if (face) face->Grab(0, 0, width, height);
    else face = tk::Picture::InitGrab(0, 0, width, height);
    return;
  }
  // After a fresh paint the background is already saved, and grabbing now would store the card as
  // its own background.
  if (!painted) TakeUnder();
  face->Draw(0, 0, graph::kCopy);
}

void ElementCard::DrawGhost() {
  tk::PaintScope paint(this);
  XorPen pen(tk::Yellow, graph::kNormWidth);
  graph::Rectangle(1, 1, width - 2, height - 2);
}

void ElementCard::RedrawLinks() {
  // A missing owner, or one that draws no links, makes the cast null and the call does nothing.
  if (auto* painter = dynamic_cast<LinkPainter*>(owner)) painter->DrawLinks();
}

bool ElementCard::CanStandAt(int nx, int ny) const {
  if (!owner) return false;
  // For a card 20 high in an owner 480 high, y may run from 1 to 409: its lower edge must stay
  // above 430.
  return nx > 0 && nx + width < owner->width && ny > 0 &&
         ny + height < owner->height - kBarsHeight && !OverlapsCard(this, nx, ny);
}

void ElementCard::OnEvent(tk::Event& event) {
  View::OnEvent(event);
  if (toolMode != MoveTool || !event.IsMouse()) return;
  const auto& m = event.mouse();
  switch (event.kind) {
    case tk::LeftDown: {
      if (dragging || !ContainsMouse(event)) return;
      tk::Point origin = Origin();
      grabX = int16_t(m.x - origin.x);
      grabY = int16_t(m.y - origin.y);
      RedrawLinks();
      {
        tk::PaintScope paint(this);
        if (under) under->Draw(0, 0, graph::kCopy);
      }
      DrawGhost();
      RedrawLinks();
      dragging = true;
      event.Consume();
      break;
    }
    case tk::LeftDrag: {
      if (!dragging) return;
      RedrawLinks();
      DrawGhost();
      tk::Point base = owner ? owner->Origin() : tk::Point{};
      int nx = m.x - base.x - grabX;
      int ny = m.y - base.y - grabY;
      if (CanStandAt(nx, ny)) {
        x = int16_t(nx);
        y = int16_t(ny);
      }
      DrawGhost();
      RedrawLinks();
      event.Consume();
      break;
    }
    case tk::LeftUp: {
      if (!dragging) return;
      RedrawLinks();
      DrawGhost();
      Display();
      RedrawLinks();
      dragging = false;
      grabX = grabY = -1;
      event.Consume();
      break;
    }
    default: break;
  }
}

// The width comes from the parameter because the base class is built before the member `text`
// exists.
TextCard::TextCard(std::string_view text_, int group_, uint8_t colour_)
    : ElementCard(TextCardWidth(text_), 20, group_),
      text(text_),
      colour(colour_) {}

void TextCard::PaintFace() {
  {
    tk::PaintScope paint(this);
    // Must come before the fill below, while the screen still shows what lies under the card.
    TakeUnder();
  }
  tk::PaintScope paint(this);
  tk::FillBar(0, 0, width - 1, height - 1, uint8_t(colour));
  graph::SetColor(tk::Black);
  graph::SetTextJustify(graph::kCenterText, graph::kVertCenterText);
  graph::OutTextXY(width / 2, height / 2, text.view());
}

void TextCard::Describe(tk::ViewDescription& out) const {
  ElementCard::Describe(out);
  out.text = text.str();
}

}  // namespace trialien
