#include "toolkit/views/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/host/virtual_host.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "toolkit/system/memory.h"
#include "toolkit/views/application.h"

namespace tk {
namespace {

// A view that records which events reached it and may consume them.
class Probe : public View {
 public:
  Probe(std::vector<std::string>* log, std::string name, bool consume = false, int x = 0,
        int y = 0, int w = 10, int h = 10)
      : View(x, y, w, h), log_(log), name_(std::move(name)), consume_(consume) {}
  void OnEvent(Event& e) override {
    // The base handler may consume the event, so only what it leaves over is logged.
    View::OnEvent(e);
    if (e.kind == Nothing) return;
    log_->push_back(name_);
    if (consume_) e.Consume();
  }
  uint8_t failing = 0;

 private:
  std::vector<std::string>* log_;
  std::string name_;
  bool consume_;
};

TEST(ViewTest, ViewWithoutOwnerFetchesNothing) {
  View v(0, 0, 5, 5);
  // Starts with a real key so that the check proves FetchEvent clears the event and does not
  // merely leave it alone.
  Event e = Event::MakeKey('a');
  v.FetchEvent(e);
  EXPECT_EQ(e.kind, Nothing);
}

TEST(ViewTest, ContainsIncludesLastColumnAndRow) {
  View owner(100, 50, 300, 300);
  View* child = new View(10, 20, 30, 40);
  owner.AppendChildren(child);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{110, 70, true},  {139, 109, true}, {140, 70, false},
               {110, 110, false}, {109, 70, false}, {110, 69, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(child->Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The same hit test for the pointer of every mouse kind.
    for (uint16_t kind : {LeftDown, RightUp, MouseMove, ButtonHeld, RightDrag})
      EXPECT_EQ(child->ContainsMouse(Event::MakeMouse(kind, c.x, c.y)), c.inside)
          << c.x << "," << c.y << " kind " << kind;
  }
  EXPECT_EQ(child->Origin().x, 110);
  EXPECT_EQ(child->Origin().y, 70);
}

TEST(ViewTest, AppendChainKeepsOrderAfterExistingChildren) {
  View owner(0, 0, 100, 100);
  View* first = new View(0, 0, 1, 1);
  owner.AppendChildren(first);
  View* a = new View(0, 0, 1, 1);
  View* b = new View(0, 0, 1, 1);
  View* c = new View(0, 0, 1, 1);
  a->next = b, b->prev = a, b->next = c, c->prev = b;
  owner.AppendChildren(a);
  owner.AppendChildren(nullptr);
  std::vector<View*> order;
  for (View* v = owner.firstChild; v; v = v->next) {
    order.push_back(v);
    EXPECT_EQ(v->owner, &owner);
  }
  EXPECT_EQ(order, (std::vector<View*>{first, a, b, c}));
  EXPECT_EQ(a->prev, first);
}

TEST(ViewTest, DestroyUnlinksFirstAndMiddleChildren) {
  View owner(0, 0, 100, 100);
  View* a = new View(0, 0, 1, 1);
  View* b = new View(0, 0, 1, 1);
  View* c = new View(0, 0, 1, 1);
  owner.AppendChildren(a);
  owner.AppendChildren(b);
  owner.AppendChildren(c);
  tk::DestroyView(a);
  EXPECT_EQ(owner.firstChild, b);
  EXPECT_EQ(b->prev, nullptr);
  owner.AppendChildren(new View(0, 0, 1, 1));
  tk::DestroyView(c);  // now a middle child
  EXPECT_EQ(b->next->prev, b);
  EXPECT_EQ(b->next->next, nullptr);
  owner.DestroyChildren();
  EXPECT_EQ(owner.firstChild, nullptr);
}

TEST(ViewTest, StatusAndErrorTextAggregateTheTree) {
  View owner(0, 0, 100, 100);
  View* a = new View(0, 0, 1, 1);
  View* b = new View(0, 0, 1, 1);
  View* c = new View(0, 0, 1, 1);
  owner.AppendChildren(a);
  owner.AppendChildren(b);
  owner.AppendChildren(c);
  EXPECT_TRUE(owner.StatusOk());
  EXPECT_TRUE(owner.ErrorText().empty());
  b->status = kStatusReadError;
  EXPECT_FALSE(owner.StatusOk());
  EXPECT_EQ(owner.ErrorText().view(), " Erreur en lecture du fichier. ");
  c->status = kStatusNoMemory;
  EXPECT_EQ(owner.ErrorText().view(), " Erreur en lecture du fichier. ");
  a->status = 99;  // unknown to the base: empty, so the next child's text is taken
  EXPECT_EQ(owner.ErrorText().view(), " Erreur en lecture du fichier. ");
  owner.status = kStatusCloseError;
  EXPECT_EQ(owner.ErrorText().utf8(), " Erreur à la fermeture du fichier. ");
}

TEST(ViewTest, ActiveChildSeesEventFirstAndConsumesIt) {
  std::vector<std::string> log;
  View owner(0, 0, 100, 100);
  owner.flags |= Active;
  auto* a = new Probe(&log, "a");
  auto* b = new Probe(&log, "b", true);
  auto* c = new Probe(&log, "c");
  owner.AppendChildren(a);
  owner.AppendChildren(b);
  owner.AppendChildren(c);
  b->Activate();
  Event e = Event::MakeKey('x');
  owner.OnEvent(e);
  EXPECT_EQ(log, std::vector<std::string>{"b"});
  EXPECT_EQ(e.kind, Nothing);
}

TEST(ViewTest, UnconsumedEventReachesEveryChildOnce) {
  std::vector<std::string> log;
  View owner(0, 0, 100, 100);
  owner.AppendChildren(new Probe(&log, "a"));
  auto* b = new Probe(&log, "b");
  owner.AppendChildren(b);
  owner.AppendChildren(new Probe(&log, "c"));
  b->Activate();
  Event e = Event::MakeKey('x');
  owner.OnEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(ViewTest, ActivateMovesTheFocusAndSkipsUnselectable) {
  View owner(0, 0, 100, 100);
  View* a = new View(0, 0, 1, 1);
  View* button = new View(0, 0, 1, 1);
  View* b = new View(0, 0, 1, 1);
  button->flags = 0;
  owner.AppendChildren(a);
  owner.AppendChildren(button);
  owner.AppendChildren(b);
  a->Activate();
  button->Activate();
  EXPECT_TRUE(a->Has(Active));
  EXPECT_FALSE(button->Has(Active));
  b->Activate();
  EXPECT_FALSE(a->Has(Active));
  EXPECT_EQ(owner.ActiveChild(), b);
  EXPECT_FALSE(b->IsActiveChain());  // the owner itself is not active
  owner.flags |= Active;
  EXPECT_TRUE(b->IsActiveChain());
}

TEST(ViewTest, QuitCommandEndsTheViewAndIsPostedAgain) {
  View v(0, 0, 10, 10);
  // The pending slot is shared between tests. It is emptied here so an old event cannot satisfy
  // the check, and again at the end so the posted quit does not reach a later test.
  inputState().pending = Event{};
  Event e = Event::MakeCommand(QuitCommand);
  // The view consumes its own copy of the quit by ending with 2. Posting it again lets a loop
  // further out end too.
  v.OnEvent(e);
  EXPECT_EQ(v.endState, 2);
  EXPECT_TRUE(inputState().pending.IsCommand(QuitCommand));
  inputState().pending = Event{};
}

TEST(ViewTest, MouseTrackingOnlyForDrawnViews) {
  View v(0, 0, 10, 10);
  Event e;
  e.kind = MouseMove;
  e.mouse().x = 5, e.mouse().y = 5;
  v.OnEvent(e);
  EXPECT_FALSE(v.mouseInside);
  v.flags |= Drawn;
  v.cursorShape = &HandCursor;
  v.OnEvent(e);
  EXPECT_TRUE(v.mouseInside);
  EXPECT_EQ(cursorOwner, &v);
  e.mouse().x = 50;
  v.OnEvent(e);
  EXPECT_FALSE(v.mouseInside);
  cursorOwner = nullptr;
}

TEST(ViewTest, ClickActivatesOnlyUnderAnActiveOwner) {
  View owner(0, 0, 100, 100);
  View* field = new View(10, 10, 20, 20);
  field->flags |= ClickToActivate;
  owner.AppendChildren(field);
  Event e;
  e.kind = LeftDown;
  e.mouse().x = 15, e.mouse().y = 15;
  owner.OnEvent(e);
  EXPECT_FALSE(field->Has(Active));
  owner.flags |= Active;
  e.kind = LeftDown;
  owner.OnEvent(e);
  EXPECT_TRUE(field->Has(Active));
}

// A record view: its data is one byte.
class Field : public View {
 public:
  Field() : View(0, 0, 10, 10) {}
  void LoadData(const uint8_t* d) override { value = *d; }
  void StoreData(uint8_t* d) override { *d = value; }
  uint16_t DataLength() override { return 1; }
  uint8_t value = 0;
};

TEST(ViewTest, DataRecordWalksChildrenInOrder) {
  View dialog(0, 0, 100, 100);
  auto* a = new Field;
  auto* b = new Field;
  dialog.AppendChildren(a);
  dialog.AppendChildren(new View(0, 0, 1, 1));
  dialog.AppendChildren(b);
  uint8_t record[2] = {7, 9};
  EXPECT_EQ(dialog.DataLength(), 2);
  dialog.LoadData(record);
  EXPECT_EQ(a->value, 7);
  EXPECT_EQ(b->value, 9);
  a->value = 1;
  dialog.StoreData(record);
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(record[1], 9);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Views over a running application: graphics on a 640 x 480 screen, the mouse present.
class ViewOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Install(&clock);
    input::mouse().SetPresent(true);
    app = std::make_unique<Application>(9);
  }
  void TearDown() override {
    app.reset();
    host::Install(nullptr);
  }
  host::VirtualHost clock;
  std::unique_ptr<Application> app;
};

TEST_F(ViewOnScreenTest, PaintingIsClippedToTheViewWithTheDrawingStateReset) {
  auto* parent = new View(20, 30, 300, 200);
  auto* child = new View(5, 10, 100, 50);  // on the screen at (25, 40)
  parent->AppendChildren(child);
  app->AppendChildren(parent);
  // Whatever the state painting finds, it starts from the same one.
  graph::SetFillStyle(graph::kEmptyFill, 3);
  graph::SetLineStyle(graph::kDottedLine, 0, graph::kThickWidth);
  graph::SetTextJustify(graph::kRightText, graph::kBottomText);
  graph::SetTextStyle(0, 1, 3);
  graph::SetViewPort(0, 0, 10, 10, false);
  graph::SetColor(14);
  {
    // The child's origin is (25, 40) and its size 100 x 50, so the viewport has to end at (124,
    // 89).
    PaintScope paint(child);
    graph::ViewPort vp = graph::GetViewPort();
    EXPECT_EQ(vp.x1, 25);
    EXPECT_EQ(vp.y1, 40);
    EXPECT_EQ(vp.x2, 124);
    EXPECT_EQ(vp.y2, 89);
    EXPECT_TRUE(vp.clip);
    EXPECT_EQ(graph::GetColor(), 14);  // the drawing colour is left as it was
    // The bar reaches past the view on all four sides, so only clipping can hold it to the view's
    // 5000 pixels.
    graph::Bar(-50, -50, 500, 500);
    // Thick dotted lines were set before the scope, so exactly 100 yellow pixels prove that the
    // line style was reset.
    graph::Line(0, 0, 99, 0);
    graph::OutTextXY(0, 10, "\xDB");  // a full block: the 8 x 8 cell below and right of (0, 10)
    // The state is reset at the end too, whatever the painting left.
    graph::SetFillStyle(graph::kSolidFill, 5);
  }
  graph::ViewPort vp = graph::GetViewPort();
  EXPECT_EQ(vp.x1, 0);
  EXPECT_EQ(vp.y2, 479);
  EXPECT_TRUE(vp.clip);
  EXPECT_EQ(inputState().hidingCount, 0);
  int grey = 0, yellow = 0, outside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int c = graph::GetPixel(x, y);
      bool in = x >= 25 && x <= 124 && y >= 40 && y <= 89;
      // Adds 1 for each pixel outside the view that is not black.
      if (!in) outside += c != 0;
      else if (c == 7) ++grey;
      else if (c == 14) ++yellow;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(yellow, 100 + 64);  // one solid thin line and one 8 x 8 glyph
  EXPECT_EQ(grey, 100 * 50 - 100 - 64);
  // The glyph's top row is at 40 + 10 = 50 and it spans columns 25 to 32. Grey in row 49 shows
  // that the text hangs below its point, so the right and bottom justification set earlier was
  // reset.
  for (int x = 25; x < 33; ++x) {
    EXPECT_EQ(graph::GetPixel(x, 50), 14) << x;
    EXPECT_EQ(graph::GetPixel(x, 49), 7) << x;
  }
  // One pixel is enough to show the fill, which the painting had left at colour 5.
  graph::Bar(0, 0, 0, 0);
  EXPECT_EQ(graph::GetPixel(0, 0), 7);  // solid light grey again after the painting
}

TEST_F(ViewOnScreenTest, PointerIsHiddenOverTheViewWithAMarginInsideTheScreen) {
  // The hidden area reaches 16 pixels beyond the view: 100 - 16 = 84 on the left and 100 + 50 + 16
  // = 166 on the right. In the other two cases it is cut at the screen's edges, as where 5 - 16
  // becomes 0 and 600 + 100 + 16 becomes 639.
  struct Case {
    int x, y, w, h;
    int left, top, right, bottom;
  } cases[] = {
      {100, 100, 50, 20, 84, 84, 166, 136},
      {5, 3, 10, 10, 0, 0, 31, 29},
      {600, 460, 100, 50, 584, 444, 639, 479},
  };
  for (const auto& c : cases) {
    View v(c.x, c.y, c.w, c.h);
    v.BeginPaint();
    EXPECT_EQ(inputState().hidingCount, 1);
    EXPECT_EQ(inputState().hideLeft, c.left) << c.x << "," << c.y;
    EXPECT_EQ(inputState().hideTop, c.top) << c.x << "," << c.y;
    EXPECT_EQ(inputState().hideRight, c.right) << c.x << "," << c.y;
    EXPECT_EQ(inputState().hideBottom, c.bottom) << c.x << "," << c.y;
    v.EndPaint();
    EXPECT_EQ(inputState().hidingCount, 0);
  }
  // Painted inside another view's bracket, a view widens the hidden area.
  View outer(100, 100, 50, 20);
  View inner(300, 10, 10, 10);
  input::mouse().HostMove(305, 15);  // over the inner view only
  outer.BeginPaint();
  // The outer view hides columns 84 to 166 only, and the pointer stands at column 305.
  EXPECT_TRUE(input::mouse().Visible());
  inner.BeginPaint();
  EXPECT_FALSE(input::mouse().Visible());
  // The area is now the smallest rectangle around both: the left and bottom come from the outer
  // view, the top and right from the inner one.
  EXPECT_EQ(inputState().hideLeft, 84);
  EXPECT_EQ(inputState().hideTop, 0);
  EXPECT_EQ(inputState().hideRight, 326);
  EXPECT_EQ(inputState().hideBottom, 136);
  inner.EndPaint();
  EXPECT_FALSE(input::mouse().Visible());  // until the outer painting ends
  outer.EndPaint();
  EXPECT_TRUE(input::mouse().Visible());
}

// A view that notes when its face is painted.
class Painted : public View {
 public:
  Painted(std::vector<std::string>* log, std::string name) : View(0, 0, 10, 10), log_(log),
                                                              name_(std::move(name)) {}
  // Notes the name without drawing, so the log gives the exact order of the paint calls.
  void PaintFace() override { log_->push_back(name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST_F(ViewOnScreenTest, DisplayPaintsAnUndrawnFaceAndRepaintsEveryChild) {
  std::vector<std::string> log;
  auto* parent = new Painted(&log, "parent");
  auto* a = new Painted(&log, "a");
  auto* b = new Painted(&log, "b");
  parent->AppendChildren(a);
  parent->AppendChildren(b);
  // A grandchild shows that the walk goes depth first: a1 is painted before its parent's sibling
  // b.
  a->AppendChildren(new Painted(&log, "a1"));
  app->AppendChildren(parent);
  parent->Display();
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "a", "a1", "b"}));
  EXPECT_TRUE(parent->Has(Drawn) && a->Has(Drawn) && b->Has(Drawn));
  log.clear();
  parent->Display();  // drawn already: only the children are painted again
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a1", "b"}));
}

TEST_F(ViewOnScreenTest, PointerTakesTheShapeOfTheViewUnderIt) {
  auto* panel = new View(100, 100, 200, 200);
  auto* button = new View(10, 10, 50, 20);  // on the screen at (110, 110)
  panel->cursorShape = &GrabCursor;
  button->cursorShape = &HandCursor;
  panel->AppendChildren(button);
  app->AppendChildren(panel);
  panel->flags |= Drawn;
  button->flags |= Drawn;
  auto moveTo = [&](int x, int y) {
    Event e;
    e.kind = MouseMove;
    e.mouse().x = int16_t(x), e.mouse().y = int16_t(y);
    app->OnEvent(e);
  };
  moveTo(120, 115);
  EXPECT_EQ(inputState().currentShape, &HandCursor);
  EXPECT_EQ(cursorOwner, button);
  moveTo(200, 200);  // off the button, still over the panel
  EXPECT_FALSE(button->mouseInside);
  EXPECT_EQ(cursorOwner, panel);
  EXPECT_EQ(inputState().currentShape, &GrabCursor);
  moveTo(120, 115);
  tk::DestroyView(button);  // the pointer goes back to the owner's shape
  EXPECT_EQ(inputState().currentShape, &GrabCursor);
  EXPECT_EQ(cursorOwner, panel);
  moveTo(5, 5);
  EXPECT_EQ(inputState().currentShape, &ArrowCursor);
}

}  // namespace
}  // namespace tk
