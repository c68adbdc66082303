#include "toolkit/controls/window.h"

#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/controls/drag_outline.h"
#include "toolkit/system/app_options.h"
#include "toolkit/system/memory.h"
#include "toolkit/views/application.h"

namespace tk {

Window::Window(int x, int y, int w, int h, std::string_view text)
    : View(x, y, w, h), title(text) {}

void Window::Describe(ViewDescription& out) const { out.title = title.str(); }

void Window::Attach(View* child) {
  if (!child) {
    status = kStatusNoMemory;
    return;
  }
  AppendChildren(child);
}

void Window::PaintFace() {
  // Before any drawing, or the image would hold the window's own face.
  SaveBackground();
  {
    PaintScope paint(this);
    FillBar(0, 0, width - 1, height - 1, faceColour);
  }
  DrawFrame();
}

void Window::DrawFrame() {
  PaintScope paint(this);
  Bevel(0, 0, width, kTitleBandHeight, TitleBevel);
  graph::SetColor(Black);
  // Drawn after the bevel, so the black outline lies over the band's outer edges.
  graph::Rectangle(0, 0, width - 1, height - 1);
  graph::SetColor(textColour);
  graph::OutTextXY((width - graph::TextWidth(title.view())) / 2, 5, title.view());
}

void Window::SaveBackground() {
  if (savedBackground) return;
  PaintScope paint(this);
  size_t size = graph::ImageSize(0, 0, width - 1, height - 1);
  // Size 0: too large for one image of the graphics library.
  void* block = size ? AllocBlock(size) : nullptr;
  if (!block) return;
  graph::GetImage(0, 0, width - 1, height - 1, block);
  savedBackground = block;
  savedSize_ = size;
}

void Window::RestoreBackground() {
  if (!savedBackground) return;
  PaintScope paint(this);
  // The image goes to the window's current corner, so x and y must not change before this call.
  graph::PutImage(0, 0, savedBackground, graph::kCopy);
  FreeBlock(savedBackground, savedSize_);
  savedBackground = nullptr;
  savedSize_ = 0;
}

void Window::RepaintUncovered() {
  if (!owner) return;
  {
    PaintScope paint(owner);
    // x and y are relative to the owner, so this fill needs the owner's drawing scope and not the
    // window's.
    FillBar(x, y, x + width - 1, y + height - 1, Black);
  }
  owner->PaintFace();
  for (View* sibling = owner->firstChild; sibling; sibling = sibling->next) {
    if (sibling == this || !sibling->Has(Drawn)) continue;
    // The owner's face may have painted over any sibling, so those that were shown are drawn
    // again, first to last, later ones on top.
    sibling->flags &= uint16_t(~Drawn);
    sibling->Display();
  }
}

Window::~Window() {
  bool uncovered = Has(Drawn) && !savedBackground;
  RestoreBackground();
  if (uncovered) RepaintUncovered();
}

void Window::MoveWithOutline() {
  Point corner = Origin();
  // With the pointer on the corner, the pointer's position and the outline's corner are the same
  // from the start.
  MouseMoveTo(corner.x, corner.y);
  uint8_t record[OutlineRect::kBytes];
  // Filled in beforehand because a cancelled outline leaves the record alone; the window is then
  // repainted at its old place.
  OutlineRect{int16_t(corner.x), int16_t(corner.y), width, height}.Write(record);
  ExecView(new DragOutline(corner.x, corner.y, width, height, DragOutline::MoveMode), record);
  bool uncovered = !savedBackground;
  RestoreBackground();
  if (uncovered) RepaintUncovered();
  // The record holds screen coordinates; ours are the owner's.
  OutlineRect placed = OutlineRect::Read(record);
  Point ownerOrigin = owner ? owner->Origin() : Point{};
  // With an owner at (40, 30), a drop at (250, 200) gives x = 210 and y = 170. Set only now, since
  // the restoring above needs the old place.
  x = int16_t(placed.x - ownerOrigin.x);
  y = int16_t(placed.y - ownerOrigin.y);
  // Display then paints the window afresh, and PaintFace saves the screen at the new place.
  flags &= uint16_t(~Drawn);
  Display();
}

void Window::OnEvent(Event& event) {
  View::OnEvent(event);
  switch (event.kind) {
    case Command:
      if (event.command().number == AcceptCommand) {
        endState = kAccepted;
        event.Consume();
      } else if (event.command().number == CancelCommand) {
        endState = kCancelled;
        event.Consume();
      }
      break;
    case KeyPress:
      if (event.key().code == input::kEscape) {
        PostCommand(CancelCommand, this);
        event.Consume();
      } else if (event.key().code == input::kEnter) {
        PostCommand(AcceptCommand, this);
        event.Consume();
      }
      break;
    case LeftDown: {
      Point o = Origin();
      int mx = event.mouse().x, my = event.mouse().y;
      if (mx >= o.x && mx <= o.x + width - 1 && my >= o.y && my <= o.y + kTitleBandHeight - 1) {
        event.Consume();
        MoveWithOutline();
      } else if (!ContainsMouse(event) && appOptions().clickOutsideCancels) {
        PostCommand(CancelCommand, this);
      }
      break;
    }
    case RightDown:
      PostCommand(CancelCommand, this);
      event.Consume();
      break;
    default:
      break;
  }
}

}  // namespace tk
