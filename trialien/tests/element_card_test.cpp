// The element cards: placement, size, painting, hit tests and moving with "Bouger".
#include "trialien/element_card.h"

#include "toolkit/controls/button.h"
#include "trialien/tests/board_fixture.h"

namespace trialien {
namespace {

using testing::Frame;
using testing::HostedTest;

// Texts of the lengths an exercise has: short ones and a few long ones.
std::vector<std::pair<std::string, std::string>> TenPairs(int extra = 0) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 1; i <= 10; ++i)
    pairs.push_back({std::to_string(i) + "+" + std::to_string(i) + std::string(extra, 'x'),
                     std::to_string(2 * i)});
  return pairs;
}

bool Overlap(const tk::View* a, const tk::View* b) {
  return a->x < b->x + b->width && b->x < a->x + a->width && a->y < b->y + b->height &&
         b->y < a->y + a->height;
}

class CardTest : public HostedTest {
 protected:
  // A patterned screen under the cards, so that whatever is left behind shows.
  void Start(int driver) {
    app = new tk::Application(driver);
    tk::InsertView(new tk::fixture::Backdrop);
  }
  static bool ShowsBackdrop(const Frame& f, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (f.At(x, y) != tk::fixture::BackdropColour(x, y)) return false;
    return true;
  }
};

TEST_F(CardTest, SizeFollowsTheText) {
  Start(9);
  struct Case {
    std::string text;
    int width;
  } cases[] = {{"", 16}, {"3", 24}, {"0123456789", 96}};
  for (const auto& c : cases) {
    TextCard card(c.text, 1, tk::White);
    EXPECT_EQ(card.width, c.width) << '"' << c.text << '"';
    EXPECT_EQ(card.height, 20);
    EXPECT_EQ(card.tag, kCardTag);
    EXPECT_EQ(card.grabX, -1);
    EXPECT_EQ(card.component, 0);
  }
}

// Twenty cards never overlap and stay in the work area, above the tool strip, on both
// screens.
TEST_F(CardTest, CardsArePlacedFreeInsideTheWorkArea) {
  for (int driver : {9, 3}) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      tk::DestroyView(app);
      Start(driver);
      tk::SetRandomSeed(seed);
      auto cards = InsertPairs(TenPairs());
      for (size_t i = 0; i < cards.size(); ++i) {
        const TextCard* c = cards[i];
        EXPECT_GE(c->x, 0);
        EXPECT_GE(c->y, 0);
        EXPECT_LE(c->x + c->width, app->width - 10) << "driver " << driver;
        EXPECT_LE(c->y + c->height, app->height - 50) << "driver " << driver;
        for (size_t j = 0; j < i; ++j)
          EXPECT_FALSE(Overlap(c, cards[j])) << i << " and " << j << ", seed " << seed;
      }
    }
  }
}

// Cards too long for the board all together still get a place (overlapping at last).
TEST_F(CardTest, PlacementGivesUpOnAFullBoard) {
  Start(3);
  auto cards = InsertPairs(TenPairs(60));
  ASSERT_EQ(cards.size(), 20u);
  for (const TextCard* c : cards) EXPECT_LE(c->y + c->height, app->height - 50);
}

TEST_F(CardTest, OverlapIsStrictAndCardAtHasInclusiveEdges) {
  Start(9);
  auto* a = new TextCard("abc", 1, tk::White);  // 40 x 20
  a->x = 100, a->y = 100;
  tk::InsertView(a);
  TextCard b("abc", 2, tk::Yellow);
  struct Case {
    int x, y;
    bool overlaps;
  } cases[] = {{140, 100, false}, {139, 100, true}, {60, 100, false}, {61, 100, true},
               {100, 120, false}, {100, 119, true}, {100, 80, false}, {100, 81, true},
               {139, 119, true},  {140, 120, false}};
  for (const auto& c : cases)
    EXPECT_EQ(OverlapsCard(&b, c.x, c.y), c.overlaps) << c.x << "," << c.y;
  EXPECT_FALSE(OverlapsCard(a, a->x, a->y)) << "a card does not overlap itself";

  EXPECT_EQ(CardAt(100, 100), a);
  EXPECT_EQ(CardAt(139, 119), a);
  EXPECT_EQ(CardAt(140, 119), nullptr);
  EXPECT_EQ(CardAt(139, 120), nullptr);
  // A button is never taken for a card.
  tk::InsertView(new tk::Button(300, 300, 100, " OK ", 0));
  EXPECT_EQ(CardAt(305, 305), nullptr);
}

TEST_F(CardTest, PaintedWithItsColourOutlineAndCentredText) {
  Start(9);
  auto* card = new TextCard("ab", 1, tk::Yellow);  // 32 x 20
  card->x = 200, card->y = 100;
  tk::InsertView(card);
  Frame f = Frame::Grab();
  // Black outline, yellow inside, the text's box from (208, 106) to (223, 113).
  EXPECT_EQ(f.Count(tk::Black, 200, 100, 231, 100), 32);
  EXPECT_EQ(f.Count(tk::Black, 200, 119, 231, 119), 32);
  EXPECT_EQ(f.Count(tk::Black, 200, 101, 200, 118), 18);
  EXPECT_EQ(f.Count(tk::Yellow, 201, 101, 230, 105), 30 * 5);
  EXPECT_GT(f.Count(tk::Black, 208, 106, 223, 113), 10);
  EXPECT_EQ(f.Count(tk::Black, 201, 101, 207, 118), 0);
  EXPECT_TRUE(ShowsBackdrop(f, 190, 90, 241, 99)) << "nothing outside the card";
  EXPECT_TRUE(ShowsBackdrop(f, 190, 120, 241, 129));
  ASSERT_NE(card->face, nullptr);
  ASSERT_NE(card->under, nullptr);
  EXPECT_EQ(card->under->width, 32);
}

class MoveTest : public CardTest {
 protected:
  void SetUp() override {
    Start(9);
    toolMode = MoveTool;
    card = new TextCard("abc", 1, tk::White);  // 40 x 20
    card->x = 100, card->y = 100;
    other = new TextCard("abc", 2, tk::Yellow);
    other->x = 300, other->y = 100;
    tk::InsertView(card);
    tk::InsertView(other);
  }
  TextCard* card = nullptr;
  TextCard* other = nullptr;
};

// A move puts the background back where the card was and the same face where it lands.
TEST_F(MoveTest, DragMovesTheCardAndRestoresTheBackground) {
  Frame before, during, after;
  steps.Then([&] { before = Frame::Grab(); })
      .Move(110, 110)
      .Down()
      .Move(150, 160)
      .Then([&] { during = Frame::Grab(); })
      .Move(180, 200)
      .Up()
      .Then([&] { after = Frame::Grab(); });
  Run();
  EXPECT_EQ(card->x, 170);
  EXPECT_EQ(card->y, 190);
  EXPECT_FALSE(card->dragging);
  EXPECT_EQ(card->grabX, -1);
  // While it moves only the ghost shows: a one-pixel XOR frame inside the card's box.
  EXPECT_TRUE(ShowsBackdrop(during, 100, 100, 139, 119)) << "the card left its place";
  int changedGhost = 0;
  for (int x = 141; x <= 178; ++x) changedGhost += during.At(x, 151) != before.At(x, 151);
  EXPECT_EQ(changedGhost, 38);
  // Afterwards: the old place as before the move, the face at the new place.
  EXPECT_TRUE(ShowsBackdrop(after, 100, 100, 139, 119));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(after.At(170 + x, 190 + y), before.At(100 + x, 100 + y)) << x << "," << y;
}

TEST_F(MoveTest, RefusedStepsLeaveTheCardAtItsLastFreePlace) {
  struct Case {
    const char* name;
    int toX, toY;
    int x, y;
  } cases[] = {
      // Towards the other card (300..339): stopped touching it.
      {"onto another card", 310, 110, 260, 100},
      // Down to the tool strip: the bottom edge stays above height - 50 = 430.
      {"to the tool strip", 110, 470, 100, 409},
      {"past the left edge", 0, 110, 1, 100},
  };
  for (const auto& c : cases) {
    card->x = 100, card->y = 100;
    card->Display();
    steps.NextCase();
    steps.Move(110, 110).Down();
    // One pixel at a time, as a hand moves.
    int fx = 110, fy = 110;
    while (fx != c.toX || fy != c.toY) {
      fx += (c.toX > fx) - (c.toX < fx);
      fy += (c.toY > fy) - (c.toY < fy);
      steps.Move(fx, fy);
    }
    steps.Up();
    Run();
    EXPECT_EQ(card->x, c.x) << c.name;
    EXPECT_EQ(card->y, c.y) << c.name;
    app->endState = 0;
  }
}

TEST_F(MoveTest, OtherToolsAndTheBackgroundMoveNothing) {
  Frame before, after;
  steps.Then([&] { before = Frame::Grab(); })
      .Move(500, 300).Down().Move(520, 320).Up()
      .Then([&] { toolMode = LinkTool; })
      .Move(110, 110).Down().Move(150, 150).Up()
      .Then([&] { after = Frame::Grab(); });
  Run();
  EXPECT_EQ(card->x, 100);
  EXPECT_EQ(card->y, 100);
  EXPECT_EQ(after.Differences(before), 0);
}

// Without memory for its pictures a card is still shown, and painted afresh where it lands.
TEST_F(MoveTest, WithoutMemoryForPicturesTheCardIsPaintedAfresh) {
  auto* poor = new TextCard("xyz", 3, tk::Yellow);
  poor->x = 100, poor->y = 300;
  tk::SetMemoryBudget(tk::BytesInUse());
  tk::InsertView(poor);
  EXPECT_TRUE(!poor->face || !poor->face->image);
  steps.Move(110, 310).Down().Move(150, 360).Up();
  Run();
  tk::SetMemoryBudget(std::nullopt);
  EXPECT_EQ(poor->x, 140);
  EXPECT_EQ(poor->y, 350);
  Frame f = Frame::Grab();
  EXPECT_EQ(f.Count(tk::Yellow, 141, 351, 178, 355), 38 * 5);
  EXPECT_EQ(f.Count(tk::Black, 140, 350, 179, 350), 40) << "with its outline";
}


}  // namespace
}  // namespace trialien
