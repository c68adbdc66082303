#include "toolkit/views/view.h"

#include <algorithm>

#include "platform/graph/graph.h"
#include "platform/text/cp437.h"
#include "toolkit/system/memory.h"

namespace tk {

// Does not own the view. Destroy has to move it off a view before that view is freed, or it would
// dangle.
View* cursorOwner = nullptr;

View::View(int x_, int y_, int w, int h)
    : x(int16_t(x_)), y(int16_t(y_)), width(int16_t(w)), height(int16_t(h)) {}

// Being noexcept, a null result makes the `new` expression skip the constructor and yield nullptr,
// so callers must test it.
void* View::operator new(size_t size) noexcept { return AllocBlock(size); }
void View::operator delete(void* block, size_t size) noexcept { FreeBlock(block, size); }

void View::DestroyChildren() {
  View* child = firstChild;
  while (child) {
    View* following = child->next;
    DestroyView(child);  // which takes it out of the list
    child = following;
  }
}

View::~View() {
  DestroyChildren();
  if (owner) {
    if (owner->firstChild == this) owner->firstChild = next;
    MouseSetShape(owner->cursorShape);
    if (cursorOwner == this) cursorOwner = owner;
  } else if (cursorOwner == this) {
    cursorOwner = nullptr;
  }
  if (next) next->prev = prev;
  if (prev) prev->next = next;
  prev = next = owner = nullptr;
}

void View::OnEvent(Event& event) {
  if (event.IsCommand(QuitCommand)) {
    endState = kCancelled;
    SetPendingEvent(event);
    return;
  }
  if (event.IsMouse() && Has(Drawn)) {
    bool inside = ContainsMouse(event);
    if (inside && !mouseInside) {
      mouseInside = true;
      MouseSetShape(cursorShape);
      cursorOwner = this;
    } else if (!inside && mouseInside) {
      mouseInside = false;
      if (cursorOwner == this) {
        cursorOwner = owner;
        MouseSetShape(owner ? owner->cursorShape : nullptr);
      }
    }
  }
  if (event.kind == LeftDown && !Has(Active) && Has(Selectable) && Has(ClickToActivate) &&
      ContainsMouse(event) && owner && owner->IsActiveChain())
    Activate();
  View* active = ActiveChild();
  if (active) active->OnEvent(event);
  View* child = firstChild;
  while (child && event.kind != Nothing) {
    View* following = child->next;
    if (child != active) child->OnEvent(event);
    child = following;
  }
}

// A view already Drawn does not paint its own face again, but its children always do. To repaint a
// face, clear Drawn before the call.
void View::Display() {
  if (!Has(Drawn)) {
    flags |= Drawn;
    PaintFace();
  }
  for (View* child = firstChild; child; child = child->next) {
    child->flags &= uint16_t(~Drawn);
    child->Display();
  }
}

void View::PaintFace() {}

void ResetDrawingState() {
  graph::SetTextStyle(0, 0, 1);
  graph::SetTextJustify(graph::kLeftText, graph::kTopText);
  graph::SetFillStyle(graph::kSolidFill, 7);
  graph::SetLineStyle(graph::kSolidLine, 0, graph::kNormWidth);
}

// Hides the pointer in the view plus 16 pixels around, cut to the screen, and clips to the view. A
// 200 x 100 view at 100,50 hides 84,34 to 316,166 and clips to 100,50 to 299,149.
void View::BeginPaint() {
  Point o = Origin();
  MouseHideIn(std::max(0, o.x - 16), std::max(0, o.y - 16),
              std::min(graph::MaxX(), o.x + width + 16), std::min(graph::MaxY(), o.y + height + 16));
  graph::SetViewPort(o.x, o.y, o.x + width - 1, o.y + height - 1, true);
  ResetDrawingState();
}

// Returns to the full screen, not to an enclosing view's viewport, so brackets do not nest for
// clipping.
void View::EndPaint() {
  MouseEndHide();
  graph::SetViewPort(0, 0, graph::MaxX(), graph::MaxY(), true);
  ResetDrawingState();
}

// A record is the children's data end to end in list order: after a child of 2 bytes, the next
// reads at offset 2. StoreData must walk the same way.
void View::LoadData(const uint8_t* data) {
  for (View* child = firstChild; child; child = child->next) {
    child->LoadData(data);
    data += child->DataLength();
  }
}

void View::StoreData(uint8_t* data) {
  for (View* child = firstChild; child; child = child->next) {
    child->StoreData(data);
    data += child->DataLength();
  }
}

uint16_t View::DataLength() {
  uint16_t n = 0;
  for (View* child = firstChild; child; child = child->next) n = uint16_t(n + child->DataLength());
  return n;
}

// Climbs to the root, where the base gives Nothing unless an override on the way supplies events.
void View::FetchEvent(Event& event) {
  if (owner)
    owner->FetchEvent(event);
  else
    event.kind = Nothing;
}

void View::Activate() {
  if (!Has(Selectable)) return;
  // Deactivating the current sibling first keeps at most one active child. An already active view
  // skips this, or it would deactivate itself.
  if (!Has(Active) && owner) {
    if (View* current = owner->ActiveChild()) current->Deactivate();
  }
  flags |= Active;
  if (View* child = ActiveChild()) child->Activate();
}

// The children keep their Active flags, so a later Activate finds the same focus below.
void View::Deactivate() { flags &= uint16_t(~Active); }

bool View::StatusOk() {
  if (status != kStatusOk) return false;
  for (View* child = firstChild; child; child = child->next)
    if (!child->StatusOk()) return false;
  return true;
}

Str BaseErrorText(uint8_t status) {
  switch (status) {
    case kStatusNoMemory: return Str(" Mémoire insuffisante pour continuer. "_cp);
    case kStatusNoFile: return Str(" Ouverture de fichier impossible. "_cp);
    case kStatusBadFormat: return Str(" Format du fichier incorrect. "_cp);
    case kStatusReadError: return Str(" Erreur en lecture du fichier. "_cp);
    case kStatusWriteError: return Str(" Erreur en écriture du fichier. "_cp);
    case kStatusCloseError: return Str(" Erreur à la fermeture du fichier. "_cp);
    default: return Str();
  }
}

// The view's own text comes before its children's. A status without a text does not stop the
// search.
Str View::ErrorText() {
  Str text = BaseErrorText(status);
  for (View* child = firstChild; text.empty() && child; child = child->next)
    text = child->ErrorText();
  return text;
}

// Takes a point in the owner's coordinates, as x and y are, so the sum starts at the owner: 10,5
// in an owner at 100,50 gives 110,55.
Point View::ToScreen(Point p) const {
  for (const View* v = owner; v; v = v->owner) {
    p.x += v->x;
    p.y += v->y;
  }
  return p;
}

// The right and bottom edges are inclusive: x 100 with width 200 holds 299 but not 300.
bool View::Contains(int sx, int sy) const {
  Point o = Origin();
  return o.x <= sx && sx <= o.x + width - 1 && o.y <= sy && sy <= o.y + height - 1;
}

// Takes the head of a chain already linked both ways. Only the owners and the joint with the
// existing children are set here.
void View::AppendChildren(View* chain) {
  if (!chain) return;
  for (View* v = chain; v; v = v->next) v->owner = this;
  if (!firstChild) {
    firstChild = chain;
    chain->prev = nullptr;
    return;
  }
  View* last = firstChild;
  while (last->next) last = last->next;
  last->next = chain;
  chain->prev = last;
}

View* View::ActiveChild() const {
  for (View* child = firstChild; child; child = child->next)
    if (child->Has(Active)) return child;
  return nullptr;
}

bool View::IsActiveChain() const {
  if (!owner) return Has(Active);
  return Has(Active) && owner->IsActiveChain();
}

}  // namespace tk
