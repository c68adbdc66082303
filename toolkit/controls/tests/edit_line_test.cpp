#include "toolkit/controls/edit_line.h"

#include <cstring>

#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/tests/controls_fixture.h"
#include "toolkit/controls/window.h"

namespace tk {
namespace {

using fixture::ControlsTest;
using fixture::Frame;

// A counted-string record part of the given capacity.
std::vector<uint8_t> Record(std::string_view text, int capacity) {
  // A length byte, the text, then zeros up to the capacity: "ab" with capacity 8 gives 9 bytes,
  // the first one 2. The text must not be longer than the capacity, as the copy has no limit of
  // its own.
  std::vector<uint8_t> r(size_t(capacity) + 1, 0);
  r[0] = uint8_t(text.size());
  std::memcpy(r.data() + 1, text.data(), text.size());
  return r;
}

Event Mouse(uint16_t kind, int x, int y) {
  Event e;
  e.kind = kind;
  e.mouse() = {1, 0, int16_t(x), int16_t(y)};
  return e;
}

class EditLineTest : public ControlsTest {
 protected:
  // A shown window at (50, 50) with a field of the capacity at (10, 30), which has the
  // focus: the field's screen origin is (60, 80).
  EditLine* OpenField(int capacity) {
    // Replaces the pointer to the previous window, so a test that opens several fields in turn
    // destroys each window first. The field goes with its window and must not be used after that.
    window = new Window(50, 50, 400, 200, "E");
    auto* f = new EditLine(10, 30, capacity);
    f->Activate();
    window->Attach(f);
    InsertView(window);
    return f;
  }
  // Delivers a key; true when the field consumed it.
  static bool Press(EditLine* f, uint16_t code) {
    // The key goes straight to the field and not through the window, so a key the field refuses is
    // seen here still unconsumed.
    Event e = Event::MakeKey(code);
    f->OnEvent(e);
    return e.kind == Nothing;
  }
  // The field's pixels, row by row.
  static std::vector<uint8_t> Pixels(const EditLine* f) {
    // Read from the screen, so a caret that is shown is part of the result. Pixel (x, y) is at
    // index y * width + x.
    Frame fr = Frame::Grab();
    Point o = f->Origin();
    std::vector<uint8_t> out;
    for (int y = 0; y < f->height; ++y)
      for (int x = 0; x < f->width; ++x) out.push_back(fr.At(o.x + x, o.y + y));
    return out;
  }
  Window* window = nullptr;
};

TEST_F(EditLineTest, InitialStateAndGeometry) {
  EditLine f(3, 4, 8);
  EXPECT_EQ(f.width, 72);
  EXPECT_EQ(f.height, 16);
  EXPECT_EQ(f.flags, Selectable | ClickToActivate);
  EXPECT_EQ(f.DataLength(), 9);
  EXPECT_EQ(f.caretPos, 0);
  EXPECT_TRUE(f.insertMode);
  EXPECT_FALSE(f.caretShown);
  EXPECT_EQ(f.status, kStatusOk);
  EXPECT_EQ(f.Value(), "");
}

TEST_F(EditLineTest, WithoutItsTextBlockTheFieldIsUnsound) {
  size_t before = BytesInUse();
  {
    SetMemoryBudget(BytesInUse() + 5);
    EditLine f(0, 0, 20);
    SetMemoryBudget(std::nullopt);
    EXPECT_EQ(f.status, kStatusNoMemory);
    EXPECT_FALSE(f.StatusOk());
    EXPECT_EQ(f.ErrorText().utf8(), " Mémoire insuffisante pour continuer. ");
  }
  EXPECT_EQ(BytesInUse(), before);
}

TEST_F(EditLineTest, KeyTable) {
  struct Case {
    const char* name;
    int capacity;
    std::string start;
    int caret;
    bool overwrite;
    std::vector<uint16_t> keys;
    std::string text;
    int caretAfter;
    bool consumed;  // the last key
  } cases[] = {
      {"full field", 3, "abc", 3, false, {'d'}, "abc", 3, true},
      {"full field, inside", 3, "abc", 1, false, {'x'}, "abc", 1, true},
      {"overwrite at the end appends until full", 4, "ab", 2, true, {'c', 'd', 'e'}, "abcd", 4,
       true},
      {"overwrite inside", 5, "abc", 1, true, {'x'}, "axc", 2, true},
      {"overwrite a full field", 3, "abc", 0, true, {'z'}, "zbc", 1, true},
      {"insert inside", 5, "abc", 1, false, {'x'}, "axbc", 2, true},
      {"Del, insert, at the end", 5, "abc", 3, false, {input::kDel}, "abc", 3, true},
      {"Del, insert, inside", 5, "abc", 0, false, {input::kDel}, "bc", 0, true},
      {"Del, overwrite, inside", 5, "abc", 1, true, {input::kDel}, "ac", 1, true},
      {"Del, overwrite, at the end", 5, "abc", 3, true, {input::kDel}, "abc", 3, true},
      {"Del, empty", 5, "", 0, true, {input::kDel}, "", 0, true},
      {"Backspace at 0", 5, "abc", 0, false, {input::kBackspace}, "abc", 0, true},
      {"Backspace inside", 5, "abc", 2, false, {input::kBackspace}, "ac", 1, true},
      {"Backspace at the end", 5, "abc", 3, true, {input::kBackspace}, "ab", 2, true},
      {"Home", 5, "abc", 2, false, {input::kHome}, "abc", 0, true},
      {"End", 5, "abc", 1, false, {input::kEnd}, "abc", 3, true},
      {"Left at 0", 5, "abc", 0, false, {input::kLeft}, "abc", 0, true},
      {"Left", 5, "abc", 2, false, {input::kLeft}, "abc", 1, true},
      {"Right at the end", 5, "abc", 3, false, {input::kRight}, "abc", 3, true},
      {"Right", 5, "abc", 1, false, {input::kRight}, "abc", 2, true},
      {"Ctrl-Y", 5, "abc", 2, true, {input::kCtrlY}, "", 0, true},
      {"code page 437 letters", 5, "", 0, false, {130, 128, 255}, "\x82\x80\xFF", 3, true},
      {"code 127", 5, "", 0, false, {127}, "\x7F", 1, true},
      {"Enter is for the window", 5, "abc", 1, false, {input::kEnter}, "abc", 1, false},
      {"Escape is for the window", 5, "abc", 1, false, {input::kEscape}, "abc", 1, false},
      {"control codes", 5, "abc", 1, false, {1}, "abc", 1, false},
      {"F1", 5, "abc", 1, false, {input::kF1}, "abc", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditLine* f = OpenField(c.capacity);
    for (unsigned char ch : c.start) Press(f, ch);
    Press(f, input::kHome);
    for (int i = 0; i < c.caret; ++i) Press(f, input::kRight);
    if (c.overwrite) Press(f, input::kIns);
    ASSERT_EQ(f->caretPos, c.caret);
    ASSERT_EQ(f->insertMode, !c.overwrite);
    bool consumed = false;
    for (uint16_t k : c.keys) consumed = Press(f, k);
    EXPECT_EQ(f->Value(), c.text);
    EXPECT_EQ(f->caretPos, c.caretAfter);
    EXPECT_EQ(consumed, c.consumed);
    EXPECT_TRUE(f->caretShown);
    tk::DestroyView(window);
  }
}

// Compares the field with and without its caret, so that the differing pixels are exactly the
// caret's shape.
TEST_F(EditLineTest, CaretShapesAreXorInDarkGrey) {
  EditLine* f = OpenField(5);  // empty, caret at 0, shown, insert mode
  Point o = f->Origin();
  Frame shown = Frame::Grab();
  f->HideCaret();
  Frame bare = Frame::Grab();
  // Insert mode: two columns x = 3 and 4, rows 3 to 12; white under it turns light grey.
  int l, t, r, b;
  // Two columns of 10 rows make the 20 pixels.
  EXPECT_EQ(shown.Differences(bare, &l, &t, &r, &b), 20);
  EXPECT_EQ(l, o.x + 3);
  EXPECT_EQ(r, o.x + 4);
  EXPECT_EQ(t, o.y + 3);
  EXPECT_EQ(b, o.y + 12);
  EXPECT_EQ(shown.At(o.x + 3, o.y + 3), White ^ DarkGrey);

  Press(f, input::kIns);  // overwrite: an open box from x 3 to 12, y 2 to 12
  EXPECT_FALSE(f->insertMode);
  Frame box = Frame::Grab();
  // The box is 10 wide and 11 high: two sides of 11, plus a top and a bottom of 8 between them, 38
  // pixels in all.
  EXPECT_EQ(box.Differences(bare, &l, &t, &r, &b), 2 * 11 + 2 * 8);
  EXPECT_EQ(l, o.x + 3);
  EXPECT_EQ(r, o.x + 12);
  EXPECT_EQ(t, o.y + 2);
  EXPECT_EQ(b, o.y + 12);
  EXPECT_EQ(box.At(o.x + 7, o.y + 7), bare.At(o.x + 7, o.y + 7));  // open inside
  // Hiding draws the same shape in XOR again, which works only while position and mode are those
  // it was shown with.
  f->HideCaret();
  EXPECT_EQ(Frame::Grab().Differences(bare), 0);
}

TEST_F(EditLineTest, FieldFaceIsWhiteAndSunken) {
  EditLine* f = OpenField(3);
  // The caret would change some of the white pixels checked below.
  f->HideCaret();
  auto px = Pixels(f);  // 32 x 16
  // The row length of 32 is the width of a field for 3 characters, 8 * 3 + 8.
  auto at = [&](int x, int y) { return px[size_t(y) * 32 + x]; };
  EXPECT_EQ(at(0, 0), DarkGrey);
  EXPECT_EQ(at(1, 1), DarkGrey);
  EXPECT_EQ(at(30, 14), LightGrey);
  EXPECT_EQ(at(31, 15), White);
  for (int y = 2; y <= 13; ++y)
    for (int x = 2; x <= 29; ++x) EXPECT_EQ(at(x, y), White) << x << "," << y;
}

TEST_F(EditLineTest, EditedFieldLooksLikeAFreshOneWithTheSameText) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
  } cases[] = {
      {"typing and backspace", {'a', 'b', 'c', 'd', input::kBackspace, input::kBackspace, 'x'}},
      {"insert and delete inside", {'a', 'b', 'c', input::kHome, 'z', input::kDel, input::kEnd}},
      {"overwrite", {'a', 'b', 'c', input::kHome, input::kIns, 'W', 'W', input::kIns}},
      {"Ctrl-Y then typing", {'a', 'b', input::kCtrlY, 'q'}},
      {"moves", {'a', 'b', 'c', input::kLeft, input::kLeft, input::kRight}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditLine* f = OpenField(6);
    for (uint16_t k : c.keys) Press(f, k);
    auto edited = Pixels(f);
    std::string text(f->Value());
    int caret = f->caretPos;
    bool insert = f->insertMode;
    tk::DestroyView(window);

    SetAppOptions({.caretStaysOnLoad = true});  // LoadData keeps the caret at 0
    EditLine* fresh = OpenField(6);
    fresh->HideCaret();
    auto record = Record(text, 6);
    fresh->LoadData(record.data());
    fresh->insertMode = insert;
    fresh->caretPos = uint16_t(caret);
    fresh->Display();
    EXPECT_EQ(Pixels(fresh), edited);
    tk::DestroyView(window);
  }
}

// The caret goes to the column of the click, the offset in the field divided by 8, but not past
// the text: 17 gives 2 and 9 gives 1, while 70 gives 8, cut to the 4 characters of "defg".
TEST_F(EditLineTest, ClickPlacesTheCaretAndActivatesTheField) {
  window = new Window(50, 50, 400, 200, "E");
  auto* first = new EditLine(10, 30, 8);   // screen (60, 80)
  auto* second = new EditLine(10, 60, 8);  // screen (60, 110)
  first->Activate();
  window->Attach(first);
  window->Attach(second);
  InsertView(window);
  for (char ch : std::string("abc")) Press(first, uint16_t(ch));
  auto record = Record("defg", 8);
  // Loaded from a record because the second field doesn't have the focus and would not take keys.
  second->LoadData(record.data());
  second->Display();
  struct Case {
    EditLine* field;
    int x;
    int caret;
  } cases[] = {
      {second, 60 + 8 * 2 + 1, 2},  // in the third column
      {second, 60 + 3, 0},
      {second, 60 + 70, 4},  // right of the text: at the end
      {first, 60 + 9, 1},
      {first, 60 + 60, 3},
  };
  for (const auto& c : cases) {
    EditLine* other = c.field == first ? second : first;
    Event e = Mouse(LeftDown, c.x, c.field->Origin().y + 5);
    // Sent to the window, which has to find the field under the pointer and move the focus; the
    // field that loses it must take its caret away.
    window->OnEvent(e);
    EXPECT_EQ(e.kind, Nothing);
    EXPECT_TRUE(c.field->Has(Active));
    EXPECT_TRUE(c.field->caretShown);
    EXPECT_FALSE(other->Has(Active));
    EXPECT_FALSE(other->caretShown);
    EXPECT_EQ(c.field->caretPos, c.caret) << c.x;
  }
}

// The buttons are attached between and after the fields, so each move has to pass over one. The
// cases run as a chain: each starts from the field where the one before ended.
TEST_F(EditLineTest, TabAndArrowsMoveTheFocusBetweenFieldsOnly) {
  window = new Window(50, 50, 400, 200, "E");
  auto* a = new EditLine(10, 30, 8);
  auto* b = new EditLine(10, 60, 8);
  a->Activate();
  window->Attach(a);
  window->Attach(new Button(10, 90, AcceptCommand, " OK ", 0));
  window->Attach(b);
  window->Attach(new Button(100, 90, CancelCommand, " Non ", 0));
  InsertView(window);
  struct Case {
    uint16_t key;
    EditLine* from;
    EditLine* to;
  } cases[] = {
      {input::kTab, a, b},      {input::kTab, b, a},  // wraps past the last child
      {input::kShiftTab, a, b}, {input::kShiftTab, b, a},
      {input::kDown, a, b},     {input::kUp, b, a},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.from->Has(Active));
    EXPECT_TRUE(Press(c.from, c.key));
    EXPECT_TRUE(c.to->Has(Active)) << c.key;
    EXPECT_FALSE(c.from->Has(Active)) << c.key;
    EXPECT_TRUE(c.to->caretShown);
    EXPECT_FALSE(c.from->caretShown);
  }
}

TEST_F(EditLineTest, TabWithNoOtherSelectableSiblingKeepsTheFocus) {
  EditLine* f = OpenField(8);
  window->Attach(new Button(10, 90, AcceptCommand, " OK ", 0));
  Frame before = Frame::Grab();
  for (uint16_t key : {input::kTab, input::kShiftTab, input::kDown, input::kUp}) {
    EXPECT_TRUE(Press(f, key));
    EXPECT_TRUE(f->Has(Active));
    EXPECT_TRUE(f->caretShown);
  }
  // The focus may leave and come back on the way, but the screen must end up exactly as it was,
  // caret included.
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
}

TEST_F(EditLineTest, KeysAreLeftAloneOutsideTheActiveChain) {
  EditLine* f = OpenField(8);
  // Deactivates the window, not the field: a field that was given the focus must still refuse keys
  // when its window is inactive.
  window->Deactivate();
  EXPECT_FALSE(Press(f, 'a'));
  EXPECT_FALSE(Press(f, input::kHome));
  EXPECT_EQ(f->Value(), "");
}

TEST_F(EditLineTest, LoadDataPlacesTheCaretByTheOption) {
  struct Case {
    bool caretStays;
    int caretBefore;
    std::string text;
    int caretAfter;
  } cases[] = {
      {false, 0, "12345", 5},
      {true, 0, "12345", 0},
      {true, 3, "12345", 3},
      {true, 4, "12", 2},  // never beyond the new text
  };
  for (const auto& c : cases) {
    SetAppOptions({.caretStaysOnLoad = c.caretStays});
    EditLine f(0, 0, 8);
    for (int i = 0; i < 8; ++i) f.text[1 + i] = 'x';
    f.text[0] = 8;
    f.caretPos = uint16_t(c.caretBefore);
    auto record = Record(c.text, 8);
    f.LoadData(record.data());
    EXPECT_EQ(f.Value(), c.text);
    EXPECT_EQ(f.caretPos, c.caretAfter) << c.text << " from " << c.caretBefore;
    std::vector<uint8_t> out(9, 0xEE);
    f.StoreData(out.data());
    EXPECT_EQ(out, record);
  }
}

TEST_F(EditLineTest, LoadDataIntoAShownFieldLeavesNoCaretBehind) {
  // The caret was at the end of a longer text, in overwrite mode (whose box reaches above
  // the text's bar): after the load and a redraw of the text, the field looks like one
  // that shows the new text with the caret at its end.
  for (bool caretStays : {true, false}) {
    SCOPED_TRACE(caretStays ? "caret stays" : "caret to the end");
    SetAppOptions({.caretStaysOnLoad = caretStays});
    EditLine* f = OpenField(8);
    for (char ch : std::string("abcd")) Press(f, uint16_t(ch));
    Press(f, input::kIns);
    auto record = Record("ab", 8);
    f->LoadData(record.data());
    f->DrawText(0);
    auto loaded = Pixels(f);
    EXPECT_EQ(f->caretPos, 2);
    tk::DestroyView(window);

    EditLine* typed = OpenField(8);
    for (char ch : std::string("ab")) Press(typed, uint16_t(ch));
    Press(typed, input::kIns);
    EXPECT_EQ(Pixels(typed), loaded);
    tk::DestroyView(window);
  }
}

TEST_F(EditLineTest, RecordLongerThanTheFieldIsCut) {
  EditLine f(0, 0, 4);
  uint8_t record[5] = {200, 'a', 'b', 'c', 'd'};
  f.LoadData(record);
  EXPECT_EQ(f.Value(), "abcd");
}

}  // namespace
}  // namespace tk
