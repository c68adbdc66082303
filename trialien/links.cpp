#include "trialien/links.h"

#include <cmath>

#include "platform/graph/graph.h"
#include "toolkit/views/application.h"
#include "trialien/xor_pen.h"

namespace trialien {
namespace {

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
  for (int i = Count(); i >= 1; --i) {
    Link link = At(i);
    if (PassesThrough(link.EndA(), link.EndB(), {screenX, screenY})) return i;
  }
  return -1;
}

bool PassesThrough(tk::Point end1, tk::Point end2, tk::Point p) {
  double x1 = end1.x, y1 = end1.y, x2 = end2.x, y2 = end2.y, px = p.x, py = p.y;
  bool onCourse =
      (std::fabs(y2 - y1) < 0.2 && std::fabs(y2 - py) < 0.2) ||
      (std::fabs(x2 - x1) < 0.2 && std::fabs(x2 - px) < 0.2) ||
      (std::fabs(y2 - y1) >= 0.4 && std::fabs(y2 - py) >= 0.4 &&
       std::fabs((x2 - x1) / (y2 - y1) - (x2 - px) / (y2 - py)) < 0.4);
  if (!onCourse) return false;
  if ((x2 - px) * (x2 - x1) < 0 || (y2 - py) * (y2 - y1) < 0) return false;
  return (x2 - px) * (x2 - px) + (y2 - py) * (y2 - py) <
         (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

void DrawBoardLine(tk::Point from, tk::Point to) {
  if (!tk::application) return;
  tk::PaintScope paint(tk::application);
  XorPen pen(tk::Yellow, graph::kThickWidth);
  LineInBracket(from, to);
}

void DrawLinkLines(const LinkList& links) {
  if (!tk::application) return;
  tk::PaintScope paint(tk::application);
  XorPen pen(tk::Yellow, graph::kThickWidth);
  for (int i = 1; i <= links.Count(); ++i) {
    Link link = links.At(i);
    LineInBracket(link.EndA(), link.EndB());
  }
}

}  // namespace trialien
