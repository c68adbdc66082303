#include "toolkit/views/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/host/virtual_host.h"
#include "platform/input/keyboard.h"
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
  for (const auto& c : cases) EXPECT_EQ(child->Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  EXPECT_EQ(child->Origin().x, 110);
  EXPECT_EQ(child->Origin().y, 70);
  owner.Destroy(false);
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
  owner.Destroy(false);
}

TEST(ViewTest, DestroyUnlinksFirstAndMiddleChildren) {
  View owner(0, 0, 100, 100);
  View* a = new View(0, 0, 1, 1);
  View* b = new View(0, 0, 1, 1);
  View* c = new View(0, 0, 1, 1);
  owner.AppendChildren(a);
  owner.AppendChildren(b);
  owner.AppendChildren(c);
  a->Destroy(true);
  EXPECT_EQ(owner.firstChild, b);
  EXPECT_EQ(b->prev, nullptr);
  owner.AppendChildren(new View(0, 0, 1, 1));
  c->Destroy(true);  // now a middle child
  EXPECT_EQ(b->next->prev, b);
  EXPECT_EQ(b->next->next, nullptr);
  owner.Destroy(false);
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
  b->status = 4;
  EXPECT_FALSE(owner.StatusOk());
  EXPECT_EQ(owner.ErrorText().view(), " Erreur en lecture du fichier. ");
  c->status = 1;
  EXPECT_EQ(owner.ErrorText().view(), " Erreur en lecture du fichier. ");
  a->status = 99;  // unknown to the base: empty, so the next child's text is taken
  EXPECT_EQ(owner.ErrorText().view(), " Erreur en lecture du fichier. ");
  owner.status = 6;
  EXPECT_EQ(owner.ErrorText().utf8(), " Erreur à la fermeture du fichier. ");
  owner.Destroy(false);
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
  owner.Destroy(false);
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
  owner.Destroy(false);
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
  owner.Destroy(false);
}

TEST(ViewTest, QuitCommandEndsTheViewAndIsPostedAgain) {
  View v(0, 0, 10, 10);
  inputState().pending = Event{};
  Event e = Event::MakeCommand(QuitCommand);
  v.OnEvent(e);
  EXPECT_EQ(v.endState, 2);
  EXPECT_TRUE(inputState().pending.IsCommand(QuitCommand));
  inputState().pending = Event{};
}

TEST(ViewTest, MouseTrackingOnlyForDrawnViews) {
  View v(0, 0, 10, 10);
  Event e;
  e.kind = MouseMove;
  e.mouse.x = 5, e.mouse.y = 5;
  v.OnEvent(e);
  EXPECT_FALSE(v.mouseInside);
  v.flags |= Drawn;
  v.cursorShape = &HandCursor;
  v.OnEvent(e);
  EXPECT_TRUE(v.mouseInside);
  EXPECT_EQ(cursorOwner, &v);
  e.mouse.x = 50;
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
  e.mouse.x = 15, e.mouse.y = 15;
  owner.OnEvent(e);
  EXPECT_FALSE(field->Has(Active));
  owner.flags |= Active;
  e.kind = LeftDown;
  owner.OnEvent(e);
  EXPECT_TRUE(field->Has(Active));
  owner.Destroy(false);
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
  dialog.Destroy(false);
}

}  // namespace
}  // namespace tk
