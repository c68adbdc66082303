// The base of everything on the screen: a rectangle in a tree of views, with event routing,
// focus, the drawing bracket and data records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/system/events.h"
#include "toolkit/system/memory.h"
#include "toolkit/system/text.h"

namespace tk {

enum ViewFlags : uint16_t {
  Drawn = 1,
  Selectable = 2,
  Active = 4,
  ClickToActivate = 8,
};

// A view's status: kStatusOk while it is sound; else why it could not be made whole. The
// base texts are those of 1 to 6 (BaseErrorText); a view's own codes stand beside it.
enum ViewStatus : uint8_t {
  kStatusOk = 0,
  kStatusNoMemory = 1,
  kStatusNoFile = 2,  // a file cannot be opened
  kStatusBadFormat = 3,
  kStatusReadError = 4,
  kStatusWriteError = 5,
  kStatusCloseError = 6,
  kStatusNoVideo = 10,  // the application's screen did not start
};

// How a modal run ended, in endState.
enum EndState : uint8_t { kRunning = 0, kAccepted = 1, kCancelled = 2 };

// The commands every view knows: QuitCommand ends every modal run up to the application's.
enum : uint16_t {
  QuitCommand = 1,
  AcceptCommand = 10,
  CancelCommand = 11,
};

struct Point {
  int x = 0, y = 0;
};

// What a view shows, as the script's `dump` reports it (texts in code page 437).
struct ViewDescription {
  std::string title, caption, text, message, tag;
  std::vector<std::string> lines;
  int pressed = -1;  // -1: not a control that can be pressed
  // What a pupil hears when the view opens, where its message does not say it (a prompt
  // painted on its face); never dumped.
  std::string spoken;
  // Its lines are read when the window that holds it opens (a help page, a score page);
  // never dumped.
  bool readOnOpen = false;
};

class View {
 public:
  View(int x, int y, int width, int height);
  // A view's one way out, whether it lives in the allocation service (DestroyView), in a
  // variable or as a member: each class's own destructor first (a window puts the screen
  // back), then the children, then the view leaves its owner's list.
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Views live in the one allocation service: a failed `new` gives nullptr.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // Destroys every child now, while this view is still whole: an application's end does
  // this first, so that what its children do on their way out sees it as it was.
  void DestroyChildren();

  // The operations, in their fixed order.
  virtual void OnEvent(Event& event);
  virtual void Display();
  virtual void PaintFace();
  virtual void BeginPaint();
  virtual void EndPaint();
  virtual void LoadData(const uint8_t* data);
  virtual void StoreData(uint8_t* data);
  virtual uint16_t DataLength();
  virtual void FetchEvent(Event& event);
  virtual void Activate();
  virtual void Deactivate();
  virtual bool StatusOk();
  virtual Str ErrorText();

  // For the script's dump: the class name and what the view shows.
  virtual std::string_view TypeName() const { return "View"; }
  virtual void Describe(ViewDescription& out) const {}

  Point ToScreen(Point p) const;
  Point Origin() const { return ToScreen({x, y}); }
  bool Contains(int screenX, int screenY) const;
  // The pointer of a mouse event is over the view. pre: event.IsMouse()
  bool ContainsMouse(const Event& event) const {
    return Contains(event.mouse().x, event.mouse().y);
  }
  void AppendChildren(View* chain);
  View* ActiveChild() const;
  bool IsActiveChain() const;

  bool Has(uint16_t flag) const { return (flags & flag) != 0; }

  View* prev = nullptr;
  View* next = nullptr;
  View* owner = nullptr;
  View* firstChild = nullptr;
  int16_t x, y, width, height;
  uint16_t flags = Selectable;
  uint8_t status = kStatusOk;     // a ViewStatus, or a view's own code
  uint8_t endState = kRunning;    // an EndState
  bool mouseInside = false;
  const CursorShape* cursorShape = nullptr;
};

// Pairs BeginPaint with EndPaint, so that an early return cannot leave the pointer hidden
// or the viewport clipped.
class PaintScope {
 public:
  explicit PaintScope(View* view) : view_(view) { view_->BeginPaint(); }
  ~PaintScope() { view_->EndPaint(); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

 private:
  View* view_;
};

// Back to the drawing state every painting starts from: 8x8 font, left/top text, solid
// light-grey fill, solid thin lines.
void ResetDrawingState();

// The view whose cursor shape is shown.
extern View* cursorOwner;

// Ends a view made with `new` (or held by the tree) through the owning type; none is ignored.
inline void DestroyView(View* view) { ServiceDelete{}(view); }

// The base texts of the status codes; empty for others.
Str BaseErrorText(uint8_t status);

}  // namespace tk
