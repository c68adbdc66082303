#include "toolkit/controls/lists/item_list.h"

#include <string>
#include <vector>

#include "platform/input/keys.h"
#include "toolkit/controls/lists/tests/numbered_list.h"
#include "toolkit/controls/tests/controls_fixture.h"
#include "toolkit/controls/window.h"

namespace tk {
namespace {

using fixture::ControlsTest;
using fixture::Frame;
using sample::NumberedList;

// The list's places: 2 columns of 10 rows, 160 pixels a label, columns 168 apart.
constexpr int kListX = 104, kListY = 98;
// Offsets count from 0 at top, down the columns: offset 13 is column 1, row 3, so x is 104 + 168 =
// 272 and y is 98 + 36 = 134.
int PlaceX(int offset) { return kListX + 168 * (offset / 10); }
int PlaceY(int offset) { return kListY + 12 * (offset % 10); }

class ItemListTest : public ControlsTest {
 protected:
  // A window at (100, 80) holding a list of `count` items at (4, 18), 328 x 120, shown and
  // active.
  NumberedList* Show(int count) {
    window = new Window(100, 80, 336, 142, "LISTE");
    auto* list = new NumberedList(4, 18, 328, 120, 2, count);
    list->Activate();
    window->Attach(list);
    InsertView(window);
    return list;
  }
  // The whole window painted again from scratch.
  void Repaint() {
    window->flags &= uint16_t(~Drawn);
    window->Display();
  }
  static bool Send(View* v, Event e) {
    v->OnEvent(e);
    return e.kind == Nothing;
  }
  static bool Key(View* v, uint16_t code) { return Send(v, Event::MakeKey(code)); }
  static bool Mouse(View* v, uint16_t kind, int x, int y) {
    Event e;
    e.kind = kind;
    e.mouse().x = int16_t(x);
    e.mouse().y = int16_t(y);
    return Send(v, e);
  }
  // The command waiting in the pending slot (0: none), which is then emptied.
  static uint16_t TakePosted() {
    Event& pending = inputState().pending;
    uint16_t command = pending.kind == Command ? pending.command().number : 0;
    pending = Event{};
    return command;
  }

  Window* window = nullptr;
};

TEST_F(ItemListTest, Geometry) {
  struct Case {
    int width, height, columns;
    int chars, rows, page;
  } cases[] = {
      {328, 120, 2, 20, 10, 20},  // the file selector's list
      {64, 72, 1, 8, 6, 6},       // the pupil codes
      {64, 120, 1, 8, 10, 10},
      {100, 30, 3, 3, 2, 6},
      {50, 5, 1, 6, 1, 1},  // lower than a row: still one row
      {80, 24, 0, 10, 2, 2},  // no columns counts as one
  };
  // The expected figures leave an 8 pixel gap between columns and count whole characters of 8
  // pixels and whole rows of 12. For 100 x 30 in 3 columns: (100 - 16) / 3 is 28 pixels, so 3
  // characters; 30 / 12 gives 2 rows; the page is 3 * 2 = 6.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "/" << c.columns);
    ItemList list(0, 0, c.width, c.height, c.columns);
    EXPECT_EQ(list.CharsPerColumn(), c.chars);
    EXPECT_EQ(list.RowsVisible(), c.rows);
    EXPECT_EQ(list.PageSize(), c.page);
    EXPECT_EQ(list.flags, Selectable | ClickToActivate);
    EXPECT_EQ(list.current, 1);
    EXPECT_EQ(list.top, 1);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.ItemText(1), "");
  }
}

TEST_F(ItemListTest, KeysAndCommandsMoveByItemsColumnsAndPages) {
  constexpr uint16_t Prev = 1000 + PreviousItemCommand, Next = 1000 + NextItemCommand;
  struct Case {
    std::vector<uint16_t> keys;  // key codes, or 1000 + a command number
    int current, top;
  } cases[] = {
      {{}, 1, 1},
      {{input::kPgDn}, 21, 2},
      {{input::kPgDn, input::kPgDn}, 25, 6},  // top at most count - page + 1
      {{input::kPgDn, input::kPgDn, input::kPgUp}, 5, 5},
      {{input::kCtrlPgDn}, 25, 6},
      {{input::kCtrlPgDn, input::kDown}, 25, 6},  // Down on the last item
      {{input::kCtrlPgDn, input::kCtrlPgUp}, 1, 1},
      {{input::kUp}, 1, 1},                                  // Up on the first item
      {{input::kDown, input::kDown, input::kLeft}, 1, 1},    // Left from 3, clamped
      {{input::kRight}, 11, 1},
      {{input::kRight, input::kRight}, 21, 2},
      {{input::kRight, input::kRight, input::kRight}, 25, 6},
      {{input::kPgDn, input::kUp, input::kUp}, 19, 2},
      {std::vector<uint16_t>(20, input::kDown), 21, 2},
      {{Next, Next, Next}, 4, 1},
      {{Prev}, 1, 1},
      {{input::kCtrlPgDn, Prev}, 24, 6},
      {{input::kCtrlPgDn, Next}, 25, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    PaintBackdrop();
    NumberedList* list = Show(25);
    for (uint16_t k : c.keys) {
      bool consumed = k >= 1000 ? Send(list, Event::MakeCommand(uint16_t(k - 1000))) : Key(list, k);
      EXPECT_TRUE(consumed) << k;
    }
    EXPECT_EQ(list->current, c.current);
    EXPECT_EQ(list->top, c.top);
    EXPECT_EQ(TakePosted(), 0);
    // What the moves left on the screen is what a full painting shows.
    Frame moved = Frame::Grab();
    Repaint();
    EXPECT_EQ(Frame::Grab().Differences(moved), 0);
    tk::DestroyView(window);
  }
}

TEST_F(ItemListTest, PageShowsItemsDownTheColumnsWithTheCurrentOneHighlighted) {
  NumberedList* list = Show(25);
  Frame first = Frame::Grab();
  ASSERT_TRUE(Key(list, input::kPgDn));  // items 2 to 21 shown, 21 current
  Frame paged = Frame::Grab();
  // Item 2 moved from the second place to the first, pixel for pixel.
  int moved = 0;
  // Item 2 is current in neither frame, so its colours match and the two places can be compared
  // directly.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 160; ++x)
      moved += paged.At(kListX + x, kListY + y) != first.At(kListX + x, kListY + 12 + y);
  EXPECT_EQ(moved, 0);
  for (int offset = 0; offset < 20; ++offset) {
    SCOPED_TRACE(offset);
    int x = PlaceX(offset), y = PlaceY(offset);
    // With top at 2, offset 19 holds item 21, the current one.
    bool selected = offset == 19;
    uint8_t back = selected ? DarkGrey : LightGrey, text = selected ? White : Black;
    EXPECT_EQ(paged.At(x, y), back);            // the bar's top row has no glyph pixel
    EXPECT_EQ(paged.At(x + 159, y + 11), back);  // the bar is 20 characters wide
    EXPECT_GT(paged.Count(text, x, y + 2, x + 159, y + 9), 0);
    // The other state's text colour must be absent, which would show a label painted with the
    // wrong pair of colours.
    EXPECT_EQ(paged.Count(selected ? Black : White, x, y, x + 159, y + 11), 0);
    // "Élément 21" has 10 characters: the rest of the bar is blank.
    EXPECT_EQ(paged.Count(back, x + 80, y, x + 159, y + 11), 80 * 12);
  }
}

TEST_F(ItemListTest, PlacesPastTheLastItemAreBlankAndEraseOldText) {
  NumberedList* list = Show(25);
  // The count is changed directly, so nothing is repainted until Display, which has to clear the
  // 17 places that held items 4 to 20.
  list->count = 3;
  list->Display();
  Frame f = Frame::Grab();
  EXPECT_GT(f.Count(Black, PlaceX(2), PlaceY(2), PlaceX(2) + 159, PlaceY(2) + 11), 0);
  for (int offset = 3; offset < 20; ++offset) {
    int x = PlaceX(offset), y = PlaceY(offset);
    EXPECT_EQ(f.Count(LightGrey, x, y, x + 159, y + 11), 160 * 12) << offset;
  }
}

TEST_F(ItemListTest, WhenTheItemsGetFewerThePageIsFilledFromTheFirst) {
  NumberedList* list = Show(25);
  ASSERT_TRUE(Key(list, input::kCtrlPgDn));  // items 6 to 25 shown
  list->count = 12;
  // Top was 6, but 12 - 20 + 1 is -7, so it is raised to 1 and the whole list fits on the page.
  list->SetCurrent(8);
  EXPECT_EQ(list->current, 8);
  EXPECT_EQ(list->top, 1);  // at most count - page + 1, and at least 1
  Frame shown = Frame::Grab();
  Repaint();
  EXPECT_EQ(Frame::Grab().Differences(shown), 0);
}

TEST_F(ItemListTest, ClickSelectsAndDoubleClickOnTheCurrentItemAccepts) {
  NumberedList* list = Show(15);
  struct Case {
    const char* name;
    uint16_t kind;
    int x, y;
    bool consumed;
    int current;
    uint16_t posted;
  } cases[] = {
      {"click on row 3 of column 2", LeftDown, PlaceX(13) + 5, PlaceY(13) + 5, true, 14, 0},
      {"click in the gap between the columns", LeftDown, kListX + 163, PlaceY(1), true, 2, 0},
      {"click past the last item", LeftDown, PlaceX(18) + 5, PlaceY(18) + 5, true, 2, 0},
      {"double click on another item selects it", DoubleClick, PlaceX(4), PlaceY(4), true, 5, 0},
      {"double click on the current item accepts", DoubleClick, PlaceX(4), PlaceY(4), true, 5,
       AcceptCommand},
      {"click outside the list", LeftDown, kListX - 2, PlaceY(0), false, 5, 0},
      {"bottom row of the list", LeftDown, kListX, kListY + 119, true, 10, 0},
      {"last pixel of the list, past the last item", LeftDown, kListX + 327, kListY + 119,
       true, 10, 0},
  };
  // The cases run in order on one list, and each starts from the current item the previous one
  // left. The first double click makes item 5 current, which is why the same double click accepts
  // in the next case. The gap belongs to the column on its left: 163 / 168 is 0, so row 1 gives
  // item 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Mouse(list, c.kind, c.x, c.y), c.consumed);
    EXPECT_EQ(list->current, c.current);
    EXPECT_EQ(TakePosted(), c.posted);
  }
}

TEST_F(ItemListTest, ClickActivatesTheListAndKeysGoOnlyToTheActiveOne) {
  window = new Window(100, 80, 336, 300, "DEUX");
  auto* upper = new NumberedList(4, 18, 328, 120, 2, 25);
  auto* lower = new NumberedList(4, 160, 328, 120, 2, 25);
  upper->Activate();
  window->Attach(upper);
  window->Attach(lower);
  InsertView(window);
  ASSERT_TRUE(upper->Has(Active));
  // Sent straight to the list, so the refusal comes from the list itself and not from the window's
  // routing.
  EXPECT_FALSE(Key(lower, input::kDown));  // not in the active chain: left for others
  EXPECT_EQ(lower->current, 1);
  // The lower list starts at y = 80 + 160, and two rows of 12 further down is its third item. The
  // click goes through the window, which has to pass it on and move the activation.
  EXPECT_TRUE(Mouse(window, LeftDown, kListX + 5, 80 + 160 + 12 * 2 + 5));
  EXPECT_TRUE(lower->Has(Active));
  EXPECT_FALSE(upper->Has(Active));
  EXPECT_EQ(lower->current, 3);
  EXPECT_TRUE(Key(window, input::kDown));
  EXPECT_EQ(lower->current, 4);
  EXPECT_EQ(upper->current, 1);
  // The window itself not active: no key, no click, no command reaches the lists.
  window->Deactivate();
  EXPECT_FALSE(Key(lower, input::kDown));
  EXPECT_FALSE(Send(lower, Event::MakeCommand(NextItemCommand)));
  EXPECT_FALSE(Mouse(lower, LeftDown, kListX + 5, 80 + 160 + 5));
  EXPECT_EQ(lower->current, 4);
}

TEST_F(ItemListTest, EnterAcceptsAndOtherKeysAreLeft) {
  NumberedList* list = Show(5);
  EXPECT_TRUE(Key(list, input::kEnter));
  EXPECT_EQ(TakePosted(), AcceptCommand);
  EXPECT_FALSE(Key(list, input::kEscape));
  EXPECT_FALSE(Key(list, 'a'));
  // Enter posts AcceptCommand, but the list leaves that command unconsumed when it receives it, so
  // that another view can act on it.
  EXPECT_FALSE(Send(list, Event::MakeCommand(AcceptCommand)));
}

TEST_F(ItemListTest, EmptyList) {
  NumberedList* list = Show(0);
  // Without items current is 0, while top stays at 1.
  EXPECT_EQ(list->current, 0);
  for (uint16_t k : {input::kDown, input::kUp, input::kLeft, input::kRight, input::kPgDn,
                     input::kPgUp, input::kCtrlPgDn, input::kCtrlPgUp})
    EXPECT_TRUE(Key(list, k)) << k;
  EXPECT_TRUE(Mouse(list, LeftDown, PlaceX(0), PlaceY(0)));
  EXPECT_TRUE(Mouse(list, DoubleClick, PlaceX(3), PlaceY(3)));
  EXPECT_EQ(TakePosted(), 0);
  EXPECT_EQ(list->current, 0);
  EXPECT_EQ(list->top, 1);
  // Unlike a double click, Enter accepts even when there is nothing to choose.
  EXPECT_TRUE(Key(list, input::kEnter));
  EXPECT_EQ(TakePosted(), AcceptCommand);
  Frame f = Frame::Grab();
  EXPECT_EQ(f.Count(LightGrey, kListX, kListY, kListX + 159, kListY + 119), 160 * 120);
  ViewDescription d;
  list->Describe(d);
  EXPECT_TRUE(d.lines.empty());
  EXPECT_EQ(d.text, "");
}

TEST_F(ItemListTest, SetCurrentBeforeTheListIsShownPaintsNothing) {
  FillScreen(Blue);
  Frame before = Frame::Grab();
  NumberedList list(100, 100, 328, 120, 2, 25);
  // Item 24 must be last on the page, so top is 24 - 20 + 1 = 5. Numbers out of range are clamped:
  // 40 to 25, and -3 to 1.
  list.SetCurrent(24);
  EXPECT_EQ(list.current, 24);
  EXPECT_EQ(list.top, 5);
  list.SetCurrent(40);
  EXPECT_EQ(list.current, 25);
  EXPECT_EQ(list.top, 6);
  list.SetCurrent(-3);
  EXPECT_EQ(list.current, 1);
  EXPECT_EQ(list.top, 1);
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
}

TEST_F(ItemListTest, DescriptionHoldsThePageShownAndTheCurrentItem) {
  NumberedList* list = Show(25);
  ASSERT_TRUE(Key(list, input::kCtrlPgDn));
  ViewDescription d;
  list->Describe(d);
  // The lines are those of the page shown, not of the whole list; the text is the current item's.
  ASSERT_EQ(d.lines.size(), 20u);
  EXPECT_EQ(d.lines.front(), NumberedList::Name(6).str());
  EXPECT_EQ(d.lines.back(), NumberedList::Name(25).str());
  EXPECT_EQ(d.text, NumberedList::Name(25).str());
  EXPECT_EQ(list->TypeName(), "ItemList");
}

}  // namespace
}  // namespace tk
