// The point-on-link test of the "Supprimer" tool and the list of links.
#include "trialien/links.h"

#include "trialien/tests/board_fixture.h"

namespace trialien {
namespace {

using testing::HostedTest;

TEST(PassesThroughTest, PointsOnAndOffALink) {
  struct Case {
    const char* name;
    tk::Point a, b, p;
    bool on;
  } cases[] = {
      {"level, on its row", {100, 200}, {200, 200}, {150, 200}, true},
      {"level, a pixel above", {100, 200}, {200, 200}, {150, 199}, false},
      {"level, at end 2", {100, 200}, {200, 200}, {200, 200}, true},
      {"level, at end 1 (not nearer end 2)", {100, 200}, {200, 200}, {100, 200}, false},
      {"level, past end 2", {100, 200}, {200, 200}, {250, 200}, false},
      {"upright, on its column", {100, 100}, {100, 200}, {100, 150}, true},
      // Off a level line's row nothing counts; an upright line is measured in steps per row.
      {"upright, a pixel aside", {100, 100}, {100, 200}, {101, 150}, true},
      {"upright, 30 pixels aside", {100, 100}, {100, 200}, {130, 150}, false},
      {"diagonal, on it", {0, 0}, {100, 100}, {50, 50}, true},
      {"diagonal, 0.2 steps a row off", {0, 0}, {100, 100}, {60, 50}, true},
      {"diagonal, 0.5 steps a row off", {0, 0}, {100, 100}, {75, 50}, false},
      {"diagonal, before end 1", {0, 0}, {100, 100}, {-10, -10}, false},
      {"diagonal, on end 2's row", {0, 0}, {100, 100}, {90, 100}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PassesThrough(c.a, c.b, c.p), c.on) << c.name;
}

class LinkListTest : public HostedTest {
 protected:
  void SetUp() override {
    app = new tk::Application(9);
    a = new TextCard("abc", 1, tk::White);
    a->x = 100, a->y = 100;
    b = new TextCard("abc", 1, tk::Yellow);
    b->x = 300, b->y = 100;
    tk::InsertView(a);
    tk::InsertView(b);
  }
  Link Between(int ax, int ay, int bx, int by) {
    Link link;
    link.cardA = a, link.cardB = b;
    link.ax = int16_t(ax), link.ay = int16_t(ay), link.bx = int16_t(bx), link.by = int16_t(by);
    return link;
  }
  TextCard* a = nullptr;
  TextCard* b = nullptr;
};

TEST_F(LinkListTest, EndsFollowTheCardsAndTheLastLinkWins) {
  LinkList links;
  EXPECT_EQ(links.Limit(), 5);
  EXPECT_EQ(links.Delta(), 5);
  Link level = Between(30, 10, 5, 10);  // (130, 110) to (305, 110)
  links.Add(&level);
  Link other = Between(30, 2, 5, 18);  // crosses the level one further right
  links.Add(&other);
  links.Add(&level);  // stacked on the first
  EXPECT_EQ(links.FindAt(200, 110), 3);
  EXPECT_EQ(links.FindAt(200, 109), -1);
  EXPECT_EQ(links.At(1).EndB().x, 305);
  b->x = 400;  // the line goes with the card
  EXPECT_EQ(links.At(1).EndB().x, 405);
  EXPECT_EQ(links.FindAt(380, 110), 3);
  EXPECT_EQ(links.FindAt(99, 99), -1);
  EXPECT_EQ(links.At(9).cardA, nullptr) << "outside the list: an empty link";
}

}  // namespace
}  // namespace trialien
