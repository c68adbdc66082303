/*
 * Works out where links lie on the screen, draws them in XOR and finds the one under a point. Ends
 * are computed from the cards' current origins at each call, so a line must be erased before its
 * card moves or its link is deleted. Drawing and hit test share one thickness, which keeps them in
 * agreement.
 */
#include "trialien/links.h"

#include "platform/graph/graph.h"
#include "toolkit/views/application.h"
#include "trialien/xor_pen.h"

namespace trialien {
namespace {

// Drawn 3 pixels thick; the "Supprimer" tool finds a link on any of those pixels.
constexpr int kLinkThickness = graph::kThickWidth;

// Needs a paint bracket already open and the pen already set by the caller.
void LineInBracket(tk::Point from, tk::Point to) { graph::Line(from.x, from.y, to.x, to.y); }

}  // namespace

tk::Point Link::EndA() const {
  tk::Point o = cardA ? cardA->Origin() : tk::Point{};
  return {o.x + ax, o.y + ay};
}

tk::Point Link::EndB() const {
  tk::Point o = cardB ? cardB->Origin() : tk::Point{};
  return {o.x + bx, o.y + by};
}

LinkList::LinkList() : Collection(5, 5, sizeof(Link)) {}

Link LinkList::At(int index) const {
  Link link;
  GetItem(index, &link);
  return link;
}

int LinkList::FindAt(int screenX, int screenY) const {
  // Newest first: where two links cross, the one added last is found.
  for (int i = Count(); i >= 1; --i) {
    Link link = At(i);
    if (PassesThrough(link.EndA(), link.EndB(), {screenX, screenY})) return i;
  }
  return -1;
}

bool PassesThrough(tk::Point end1, tk::Point end2, tk::Point p) {
  return graph::LineCovers(end1.x, end1.y, end2.x, end2.y, kLinkThickness, p.x, p.y);
}

void DrawBoardLine(tk::Point from, tk::Point to) {
  if (!tk::application) return;
  tk::PaintScope paint(tk::application);
  XorPen pen(tk::Yellow, kLinkThickness);
  LineInBracket(from, to);
}

void DrawLinkLines(const LinkList& links) {
  if (!tk::application) return;
  tk::PaintScope paint(tk::application);
  XorPen pen(tk::Yellow, kLinkThickness);
  for (int i = 1; i <= links.Count(); ++i) {
    Link link = links.At(i);
    LineInBracket(link.EndA(), link.EndB());
  }
}

}  // namespace trialien
