// The matching exercise's tools, links and verification, played through the real input
// services on the virtual host.
#include "trialien/matching_exercise.h"

#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/controls/radio/colour_button.h"
#include "trialien/tests/board_fixture.h"

namespace trialien {
namespace {

using testing::Frame;
using testing::HostedTest;

// Plays the matching exercise through queued key and pointer steps, then checks its links, points,
// messages and screen. A test queues its steps first; they take effect only during Run or
// RunModal, so lambdas passed to Then see the state at that moment of the run. Drawing a link a
// second time erases it, which is why many checks compare whole frames taken before and after. The
// scoring tests build on the same fixture with a board of ten pairs.
class ExerciseTest : public HostedTest {
 protected:
  void SetUp() override {
    exercise = new MatchingExercise;
    app = exercise;
    // The constructor leaves a command pending. It is kept for the test that checks it, then
    // cleared so that the other runs don't begin by asking for the pupil.
    postedAtStart = tk::inputState().pending;
    tk::inputState().pending = tk::Event{};
    tk::SetRandomSeed(12345);
  }

  TextCard* Card(const char* text, int group, int x, int y) {
    auto* card = new TextCard(text, group, tk::White);
    card->x = int16_t(x), card->y = int16_t(y);
    tk::InsertView(card);
    return card;
  }
  // Puts a link straight into the list, without the pointer and without drawing it; a test that
  // needs the line calls DrawLinks. The offsets count from each card's corner: 30, 10 on a card at
  // (100, 100) is the screen point (130, 110).
  void AddLink(ElementCard* a, ElementCard* b, int ax = 4, int ay = 10, int bx = 4, int by = 10) {
    Link link;
    link.cardA = a, link.cardB = b;
    link.ax = int16_t(ax), link.ay = int16_t(ay), link.bx = int16_t(bx), link.by = int16_t(by);
    exercise->links->Add(&link);
  }
  // The message of the box open now, in UTF-8; empty when none is.
  std::string OpenMessage() const {
    // Looks only at the application's direct children and takes the first box, so it must be
    // called from a step while the box is still open.
    for (tk::View* v = app->firstChild; v; v = v->next)
      if (auto* box = dynamic_cast<tk::InfoBox*>(v)) return box->message.utf8();
    return "";
  }
  // Pixels that differ between the frames outside the given screen rectangles.
  static int DifferencesOutside(const Frame& a, const Frame& b,
                                std::initializer_list<const tk::View*> except) {
    // Both frames must have the same size, since b is read within a's bounds.
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        bool skipped = false;
        for (const tk::View* v : except) skipped |= v->Contains(x, y);
        n += !skipped && a.At(x, y) != b.At(x, y);
      }
    return n;
  }

  MatchingExercise* exercise = nullptr;
  tk::Event postedAtStart;
};

TEST_F(ExerciseTest, StartsWithTheToolStripAndThePupilCommandPosted) {
  EXPECT_TRUE(postedAtStart.IsCommand(tk::AskCodeCommand));
  EXPECT_EQ(exercise->points, 100);
  ASSERT_NE(exercise->links, nullptr);
  EXPECT_EQ(exercise->links->Count(), 0);
  int h = app->height;
  struct Expected {
    std::string_view type, caption;
    int x, y;
    int pressed;
  } expected[] = {{"ColourButton", "Vérifier"_cp, 5, h - 47, 0},
                  {"RadioButton", "Lier", 105, h - 45, 0},
                  {"RadioButton", "Bouger", 179, h - 45, 1},
                  {"RadioButton", "Supprimer", 269, h - 45, 0}};
  // The expected entries are in tree order: v moves on by one view for each, so an extra control
  // between them would shift all that follow.
  tk::View* v = app->firstChild;
  while (v && v->TypeName() == "Button") v = v->next;  // the shell's menu comes first
  for (const auto& e : expected) {
    ASSERT_NE(v, nullptr);
    tk::ViewDescription d;
    v->Describe(d);
    EXPECT_EQ(v->TypeName(), e.type);
    EXPECT_EQ(d.caption, e.caption);
    EXPECT_EQ(v->x, e.x) << d.caption;
    EXPECT_EQ(v->y, e.y) << d.caption;
    EXPECT_EQ(d.pressed, e.pressed) << d.caption;
    v = v->next;
  }
  // Four steps from the first child reach the fifth, which counts on exactly four shell buttons
  // coming before this one.
  auto* verify = dynamic_cast<tk::ColourButton*>(app->firstChild->next->next->next->next);
  ASSERT_NE(verify, nullptr);
  EXPECT_EQ(verify->command, ValidateCommand);
  EXPECT_EQ(verify->faceColour, tk::Blue);
}

TEST_F(ExerciseTest, RadioButtonsChooseTheTool) {
  // The radio buttons start at height - 45, so this is 6 rows inside them. The x of each click is
  // likewise 6 past its button's left edge: 111 for 105, 275 for 269, 185 for 179.
  int y = app->height - 39;
  std::vector<uint16_t> seen;
  auto note = [&] { seen.push_back(toolMode); };
  toolMode = MoveTool;
  // Presses 5 ticks apart or more: not double clicks.
  steps.Click(111, y).Then(note).Wait(5).Click(275, y).Then(note).Wait(5).Click(185, y)
      .Then(note).Wait(5).Click(185, y).Then(note);
  Run();
  EXPECT_EQ(seen, (std::vector<uint16_t>{LinkTool, DeleteTool, MoveTool, MoveTool}));
  // A record of three zero bytes gives back the fallback tool passed as the last argument.
  EXPECT_EQ(ToolFromRecord((const uint8_t*)"\0\0\0", 3, DeleteTool), DeleteTool);
}

TEST_F(ExerciseTest, LierDrawsALinkFromCardToCard) {
  TextCard* a = Card("abc", 1, 100, 100);
  TextCard* b = Card("de", 1, 300, 200);
  Frame before, rubber, linked, afterSame;
  steps.Then([&] { before = Frame::Grab(); })
      .Move(110, 110).Down().Move(150, 200)
      .Then([&] { rubber = Frame::Grab(); })
      .Move(310, 205).Up()
      .Then([&] { linked = Frame::Grab(); })
      // Released on the card it started from, or started outside every card: no link.
      .Wait(5).Move(105, 105).Down().Move(130, 112).Up()
      .Wait(5).Move(50, 300).Down().Move(310, 205).Up()
      .Then([&] { afterSame = Frame::Grab(); });
  Run();
  ASSERT_EQ(exercise->links->Count(), 1);
  Link link = exercise->links->At(1);
  EXPECT_EQ(link.cardA, a);
  EXPECT_EQ(link.cardB, b);
  // Ends are kept relative to the cards. The press at (110, 110) on the card at (100, 100) gives
  // 10, 10, and the release at (310, 205) on the card at (300, 200) gives 10, 5.
  EXPECT_EQ(link.ax, 10);
  EXPECT_EQ(link.ay, 10);
  EXPECT_EQ(link.bx, 10);
  EXPECT_EQ(link.by, 5);
  EXPECT_FALSE(exercise->linking);
  // (130, 155) is the middle of the rubber line from (110, 110) to (150, 200). The next check uses
  // (210, 157), halfway along the finished link.
  EXPECT_NE(rubber.At(130, 155), before.At(130, 155)) << "the rubber line follows the pointer";
  EXPECT_NE(linked.At(210, 157), before.At(210, 157)) << "the link's line is shown";
  EXPECT_EQ(linked.At(130, 155), before.At(130, 155)) << "the rubber line is gone";
  EXPECT_EQ(afterSame.Differences(linked), 0);
  exercise->DrawLinks();
  EXPECT_EQ(Frame::Grab().Differences(before), 0) << "drawing the links again erases them";
}

TEST_F(ExerciseTest, LinksFollowAMovedCard) {
  TextCard* a = Card("abc", 1, 100, 100);
  TextCard* b = Card("de", 1, 300, 200);
  AddLink(a, b, 20, 10, 5, 15);
  Frame before;
  steps.Then([&] {
         before = Frame::Grab();
         exercise->DrawLinks();
       })
      .Then([&] { toolMode = MoveTool; })
      .Move(310, 205).Down().Move(360, 250).Move(410, 305).Up();
  Run();
  // The card is held 10, 5 from its corner, so the release at (410, 305) puts the corner at (400,
  // 300). The link's end keeps its offset 5, 15 and lands on (405, 315).
  EXPECT_EQ(b->x, 400);
  EXPECT_EQ(b->y, 300);
  tk::Point end = exercise->links->At(1).EndB();
  EXPECT_EQ(end.x, 405);
  EXPECT_EQ(end.y, 315);
  // The line now runs to the moved card; erased, it leaves nothing of either place behind.
  Frame moved = Frame::Grab();
  // From (120, 110) to (405, 315) the line falls about 0.72 row per column, so one column before
  // its end it is on row 314.
  EXPECT_NE(moved.At(405 - 1, 315 - 1), before.At(405 - 1, 315 - 1));
  exercise->DrawLinks();
  // Never inserted, this view serves only as a rectangle. The card's old and new places are left
  // out because the card itself changed them.
  tk::View oldPlace(300, 200, b->width, b->height);
  EXPECT_EQ(DifferencesOutside(Frame::Grab(), before, {b, &oldPlace}), 0);
}

TEST_F(ExerciseTest, SupprimerDeletesALinkUnderThePointer) {
  TextCard* a = Card("abc", 1, 100, 100);
  TextCard* b = Card("abc", 1, 300, 100);
  Frame before, stacked, oneLeft;
  // The links are added inside a step so that the first frame is grabbed with no line on the
  // screen.
  steps.Then([&] {
    before = Frame::Grab();
    // Two links on the same points, level from (130, 110) to (305, 110): on the screen
    // they cancel each other.
    AddLink(a, b, 30, 10, 5, 10);
    AddLink(a, b, 30, 10, 5, 10);
    exercise->DrawLinks();
    stacked = Frame::Grab();
    toolMode = DeleteTool;
  });
  std::vector<int> counts;
  auto count = [&] { counts.push_back(exercise->links->Count()); };
  // Two rows above the centre is off the 3-pixel line; the rows beside it are on it.
  steps.Click(200, 108).Then(count).Wait(5)
      .Click(200, 109).Then(count).Then([&] { oneLeft = Frame::Grab(); }).Wait(5)
      .Click(200, 111).Then(count);
  Run();
  // The miss leaves both links. Each hit removes just one, although two lie under the pointer at
  // the first.
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(stacked.Differences(before), 0);
  EXPECT_NE(oneLeft.At(200, 110), before.At(200, 110)) << "alone, the line shows again";
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
}

class ScoringTest : public ExerciseTest {
 protected:
  void SetUp() override {
    ExerciseTest::SetUp();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 1; i <= 10; ++i) pairs.push_back({"g" + std::to_string(i), std::to_string(i)});
    // Left and right cards alternate: pair i, counted from 0, is cards[2 * i] and cards[2 * i +
    // 1]. LinkAllPairs and the wrong links below rely on this order.
    cards = InsertPairs(pairs);
  }
  // Presses "Vérifier" with its key and closes the box (or boxes) it opens with OK,
  // noting each message.
  void Verify(bool endsTheRun = false) {
    // The note runs between the Enter that opens the box and the Enter that closes it, the only
    // time the message can be read.
    auto note = [this] { messages.push_back(OpenMessage()); };
    steps.Key(input::kEnter).Then(note).Key(input::kEnter);
    // The failure that ends the run opens a second box, which needs an Enter of its own.
    if (endsTheRun) steps.Then(note).Key(input::kEnter);
  }
  void LinkAllPairs() {
    for (size_t i = 0; i < cards.size(); i += 2) AddLink(cards[i], cards[i + 1]);
  }
  std::vector<TextCard*> cards;
  std::vector<std::string> messages;
};

TEST_F(ScoringTest, RightAtOnceReportsAHundred) {
  LinkAllPairs();
  steps.Key(input::kEnter).Then([&] { messages.push_back(OpenMessage()); }).Key(input::kEnter);
  tk::RunModal(app);
  EXPECT_EQ(messages, (std::vector<std::string>{"c'est réussi!!"}));
  EXPECT_EQ(exercise->answered, 1);
  EXPECT_EQ(exercise->Score(), 100);
  EXPECT_EQ(app->endState, 2) << "the run ends";
}

TEST_F(ScoringTest, EachFailedCheckCostsFivePoints) {
  struct Case {
    int failures;
    int score;  // reported at the end
  } cases[] = {{4, 80}, {5, 75}};
  for (const auto& c : cases) {
    // Both cases share one exercise, so what the previous one left is undone by hand: its ten
    // links, its lost points, its answer count, its best score and the end state of 2.
    exercise->links->DeleteAll();
    exercise->points = 100;
    exercise->answered = 0;
    exercise->current.best = 0;
    app->endState = 0;
    messages.clear();
    steps.NextCase();
    for (int i = 0; i < c.failures; ++i) Verify();
    // Linking has to wait for its turn among the steps. Done directly here, it would come before
    // the run, and the first check would already succeed.
    steps.Then([&] { LinkAllPairs(); });
    steps.Key(input::kEnter).Then([&] { messages.push_back(OpenMessage()); }).Key(input::kEnter);
    tk::RunModal(app);
    // One message for each failed check and one for the success: 5 for four failures, 6 for five.
    ASSERT_EQ(messages.size(), size_t(c.failures + 1)) << c.failures;
    EXPECT_EQ(messages.front(), "Il y a 20 éléments isolés.");
    EXPECT_EQ(messages.back(), "c'est réussi!!");
    EXPECT_EQ(exercise->Score(), c.score) << c.failures << " failures";
    EXPECT_EQ(app->endState, 2);
  }
}

TEST_F(ScoringTest, NineteenthFailureEndsWithFivePoints) {
  std::vector<int> pointsSeen;
  for (int i = 1; i <= 18; ++i) Verify();
  steps.Then([&] { pointsSeen.push_back(exercise->points); });
  Verify(true);
  tk::RunModal(app);
  // Eighteen failures at 5 points each leave 100 - 90 = 10. The nineteenth brings it to 5, the
  // score reported.
  EXPECT_EQ(pointsSeen, (std::vector<int>{10}));
  EXPECT_EQ(exercise->answered, 1);
  EXPECT_EQ(exercise->Score(), 5);
  // Nineteen checks give a message each, and the last adds the closing one, at index 19.
  ASSERT_EQ(messages.size(), 20u);
  EXPECT_EQ(messages[18], "Il y a 20 éléments isolés.");
  EXPECT_EQ(messages[19], "Trop d'essais, tu recommences.");
}

TEST_F(ScoringTest, WrongLinksAreExplainedAndTheBoardStays) {
  // Starts at index 4, so pairs 3 to 10 get their right links. With the two crossed ones below,
  // that makes the ten links counted at the end.
  for (size_t i = 4; i < cards.size(); i += 2) AddLink(cards[i], cards[i + 1]);
  AddLink(cards[0], cards[3]);  // left 1 to right 2
  AddLink(cards[2], cards[1]);  // left 2 to right 1
  Verify();
  Run();
  // Pairs 1 and 2 are not joined, hence two forgotten links. Four cards are crossed, yet only two
  // are counted as being in a wrong group.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Il y a 2 liens oubliés.\rIl y a 2 éléments qui ne font pas partie "
                          "du bon groupe."}));
  EXPECT_EQ(exercise->points, 95);
  EXPECT_EQ(exercise->answered, 0);
  EXPECT_EQ(exercise->links->Count(), 10);
  // No component number stays on a card once the check is over.
  for (const TextCard* c : cards) EXPECT_EQ(c->component, 0);
}

}  // namespace
}  // namespace trialien
