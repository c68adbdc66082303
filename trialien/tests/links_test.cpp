// The point-on-link test of the "Supprimer" tool and the list of links.
#include "trialien/links.h"

#include "trialien/tests/board_fixture.h"

namespace trialien {
namespace {

using testing::Frame;
using testing::HostedTest;

// A press finds a link on every pixel of its drawn 3-pixel line, ends included, and
// nowhere else. Each case is also checked against the line as the board draws it.
class PassesThroughTest : public HostedTest {};

TEST_F(PassesThroughTest, ThePixelsOfTheDrawnLineAndNoOther) {
  struct Case {
    const char* name;
    tk::Point a, b, p;
    bool on;
  } cases[] = {
      {"level, on its row", {100, 200}, {200, 200}, {150, 200}, true},
      {"level, a pixel above", {100, 200}, {200, 200}, {150, 199}, true},
      {"level, a pixel below", {100, 200}, {200, 200}, {150, 201}, true},
      {"level, two pixels above", {100, 200}, {200, 200}, {150, 198}, false},
      {"level, three pixels below", {100, 200}, {200, 200}, {150, 203}, false},
      {"level, at end 1", {100, 200}, {200, 200}, {100, 200}, true},
      {"level, at end 2, a pixel below", {100, 200}, {200, 200}, {200, 201}, true},
      {"level, a pixel past end 2", {100, 200}, {200, 200}, {201, 200}, false},
      {"level, a pixel before end 1", {100, 200}, {200, 200}, {99, 200}, false},
      {"upright, on its column", {100, 100}, {100, 200}, {100, 150}, true},
      {"upright, a pixel left", {100, 100}, {100, 200}, {99, 150}, true},
      {"upright, a pixel right", {100, 100}, {100, 200}, {101, 150}, true},
      {"upright, two pixels right", {100, 100}, {100, 200}, {102, 150}, false},
      {"upright, a pixel above end 1", {100, 100}, {100, 200}, {100, 99}, false},
      // 45 degrees counts as flat: the line is thickened above and below.
      {"diagonal, on it", {0, 0}, {100, 100}, {50, 50}, true},
      {"diagonal, a pixel above", {0, 0}, {100, 100}, {50, 49}, true},
      {"diagonal, a pixel below", {0, 0}, {100, 100}, {50, 51}, true},
      {"diagonal, two pixels below", {0, 0}, {100, 100}, {50, 52}, false},
      {"diagonal, three pixels above", {0, 0}, {100, 100}, {50, 47}, false},
      {"diagonal, before end 1", {0, 0}, {100, 100}, {-1, -1}, false},
      // 100 x 13: at x = 50 the line is at 6.5, drawn on row 7 and its neighbours.
      {"shallow, row 6", {0, 0}, {100, 13}, {50, 6}, true},
      {"shallow, row 8", {0, 0}, {100, 13}, {50, 8}, true},
      {"shallow, row 5", {0, 0}, {100, 13}, {50, 5}, false},
      {"shallow, row 9", {0, 0}, {100, 13}, {50, 9}, false},
      {"shallow, drawn from its other end", {100, 13}, {0, 0}, {50, 8}, true},
      // 10 across 60 rows: at y = 130 the line is at x = 205.
      {"steep, on it", {200, 100}, {210, 160}, {205, 130}, true},
      {"steep, a pixel left", {200, 100}, {210, 160}, {204, 130}, true},
      {"steep, a pixel right", {200, 100}, {210, 160}, {206, 130}, true},
      {"steep, two pixels left", {200, 100}, {210, 160}, {203, 130}, false},
      {"steep, a row up (rows count, not columns)", {200, 100}, {210, 160}, {205, 129}, true},
      {"steep, at end 2", {200, 100}, {210, 160}, {210, 160}, true},
      {"steep, a pixel below end 2", {200, 100}, {210, 160}, {210, 161}, false},
  };
  app = new tk::Application(9);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PassesThrough(c.a, c.b, c.p), c.on);
    if (c.p.x < 0 || c.p.y < 0) continue;
    Frame before = Frame::Grab();
    DrawBoardLine(c.a, c.b);
    Frame drawn = Frame::Grab();
    DrawBoardLine(c.a, c.b);
    EXPECT_EQ(drawn.At(c.p.x, c.p.y) != before.At(c.p.x, c.p.y), c.on) << "as drawn";
  }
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
  Link other = Between(30, 2, 5, 18);  // (130, 102) to (305, 118): at x = 200, rows 107-109
  links.Add(&other);
  links.Add(&level);  // stacked on the first
  EXPECT_EQ(links.FindAt(200, 110), 3);
  EXPECT_EQ(links.FindAt(200, 109), 3) << "on both lines: the last one";
  EXPECT_EQ(links.FindAt(200, 107), 2) << "on the crossing line only";
  EXPECT_EQ(links.FindAt(200, 105), -1);
  EXPECT_EQ(links.At(1).EndB().x, 305);
  b->x = 400;  // the line goes with the card
  EXPECT_EQ(links.At(1).EndB().x, 405);
  EXPECT_EQ(links.FindAt(380, 110), 3);
  EXPECT_EQ(links.FindAt(99, 99), -1);
  EXPECT_EQ(links.At(9).cardA, nullptr) << "outside the list: an empty link";
}

}  // namespace
}  // namespace trialien
