// A framed, titled rectangle that saves the screen under it when first painted and puts it
// back when destroyed, so dialogs open and close over any picture without repainting what
// lies beneath. Enter and Escape (when no child takes them), a right click and, when
// the program's options ask for it, a click outside post AcceptCommand or CancelCommand; those commands end its
// modal run. Dragging the title band moves it.
#pragma once

#include <cstddef>
#include <string_view>

#include "toolkit/controls/colours.h"
#include "toolkit/views/view.h"

namespace tk {

class Window : public View {
 public:
  static constexpr int kTitleBandHeight = 18;

  // The title is cut to 60 characters. Descendants make their controls and Attach them.
  Window(int x, int y, int width, int height, std::string_view title);

  ~Window() override;  // puts the saved screen back, before the children go
  void OnEvent(Event& event) override;
  void PaintFace() override;
  std::string_view TypeName() const override { return "Window"; }
  void Describe(ViewDescription& out) const override;

  // Title band and outline, inside the drawing bracket.
  virtual void DrawFrame();

  // Copies the screen under the window into a block of the allocation service. Keeps an
  // image already held (a repaint in place must not save the window itself). When the
  // block cannot be had the screen is copied nowhere and the window shows anyway.
  void SaveBackground();
  // Puts the saved image back and releases it; nothing when nothing is saved.
  void RestoreBackground();

  // Appends a child made with `new`; one that could not be made (nullptr) leaves status 1.
  void Attach(View* child);

  // Runs the outline that follows the pointer and, unless it was cancelled, repaints the
  // window where it was dropped.
  void MoveWithOutline();

  Text<60> title;
  void* savedBackground = nullptr;  // image in the graphics library's layout, or none
  uint8_t faceColour = LightGrey;
  uint8_t textColour = Black;  // title and message text

 private:
  // Without a saved image, the owner repaints the area the window leaves.
  void RepaintUncovered();

  size_t savedSize_ = 0;  // the block's size, to give it back with
};

}  // namespace tk
