// The check of the links: components against pairs, the counts and the explanation.
#include "trialien/verify.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "trialien/tests/board_fixture.h"

namespace trialien {
namespace {

using testing::HostedTest;

// Cards by place on the board: left i is 2i - 2, right i is 2i - 1.
struct CardRef {
  int pair;
  bool right;
};
constexpr CardRef L(int pair) { return {pair, false}; }
constexpr CardRef R(int pair) { return {pair, true}; }
using LinkSpec = std::pair<CardRef, CardRef>;

// Links are listed in pair order. With no exception link i joins pair i, but leaving out 3 makes
// pair 4 the third link, and the component labels shift with it.
std::vector<LinkSpec> AllPairsBut(std::initializer_list<int> except) {
  std::vector<LinkSpec> links;
  for (int i = 1; i <= 10; ++i)
    if (std::find(except.begin(), except.end(), i) == except.end()) links.push_back({L(i), R(i)});
  return links;
}
// The list is taken by value, so the extra links are appended to a copy, after the regular ones,
// and get the highest indexes.
std::vector<LinkSpec> Plus(std::vector<LinkSpec> links, std::initializer_list<LinkSpec> more) {
  links.insert(links.end(), more);
  return links;
}

class VerifyTest : public HostedTest {
 protected:
  // CountMistakes walks the children of the application, so one must exist before the cards go in.
  // Ten pairs match the range of AllPairsBut.
  void SetUp() override {
    app = new tk::Application(9);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 1; i <= 10; ++i) pairs.push_back({"g" + std::to_string(i), std::to_string(i)});
    cards = InsertPairs(pairs);
  }
  // R(3) gives 2 * 3 - 2 + 1 = 5, the sixth card. This holds only while InsertPairs returns the
  // left card of each pair just before its right card.
  ElementCard* Card(CardRef c) { return cards[size_t(2 * c.pair - 2 + (c.right ? 1 : 0))]; }
  void Fill(LinkList& list, const std::vector<LinkSpec>& specs) {
    for (const auto& [a, b] : specs) {
      Link link;
      link.cardA = Card(a);
      link.cardB = Card(b);
      // The check reads only cardA and cardB of a link, so this value has no effect on the counts.
      link.ax = link.bx = 4;
      list.Add(&link);
    }
  }
  std::vector<TextCard*> cards;
};

// The expected counts depend on chain order. With pairs 3 and 4 crossed, the links that remain get
// indexes 1 to 8, so L3 and R4 are labelled 9, L4 and R3 are labelled 10. Each pair is split (2
// forgotten) and each component holds one card foreign to its first (2 wrong). When L3 is alone
// and R3 hangs on pair 2, L3 is isolated, and R3 is counted twice: forgotten by its pair and wrong
// in component 2.
TEST_F(VerifyTest, CountsAndExplanation) {
  struct Case {
    const char* name;
    std::vector<LinkSpec> links;
    int isolated, forgotten, wrong;
    std::string_view message;
  } cases[] = {
      {"no link", {}, 20, 0, 0, "Il y a 20 éléments isolés."_cp},
      {"every pair once", AllPairsBut({}), 0, 0, 0, ""},
      {"pair 1 twice, pair 2 also backwards, a cycle",
       Plus(AllPairsBut({}), {{L(1), R(1)}, {R(2), L(2)}, {R(1), L(1)}}), 0, 0, 0, ""},
      {"pairs 3 and 4 crossed", Plus(AllPairsBut({3, 4}), {{L(3), R(4)}, {L(4), R(3)}}), 0, 2,
       2, "Il y a 2 liens oubliés.\rIl y a 2 éléments qui ne font pas partie du bon groupe."_cp},
      {"pair 5 joined to left 6", Plus(AllPairsBut({}), {{L(5), L(6)}, {R(5), L(6)}}), 0, 0, 2,
       "Il y a 2 éléments qui ne font pas partie du bon groupe."_cp},
      {"left 1 with pair 2, right 1 alone", Plus(AllPairsBut({1}), {{L(1), L(2)}, {L(1), R(2)}}),
       1, 0, 2,
       "Un élément est isolé.\rIl y a 2 éléments qui ne font pas partie du bon groupe."_cp},
      {"right 3 with pair 2, left 3 alone", Plus(AllPairsBut({3}), {{R(3), L(2)}, {R(3), R(2)}}),
       1, 1, 1, "Un élément est isolé.\rUn lien est oublié.\rUn lien est en trop."_cp},
      {"one pair missing", AllPairsBut({7}), 2, 0, 0, "Il y a 2 éléments isolés."_cp},
  };
  for (const auto& c : cases) {
    LinkList links;
    Fill(links, c.links);
    MistakeCounts counts = CountMistakes(links);
    EXPECT_TRUE(counts.ok);
    EXPECT_EQ(counts.isolated, c.isolated) << c.name;
    EXPECT_EQ(counts.forgotten, c.forgotten) << c.name;
    EXPECT_EQ(counts.wrong, c.wrong) << c.name;
    EXPECT_EQ(counts.AllRight(), c.message.empty()) << c.name;
    EXPECT_EQ(ExplainMistakes(counts).view(), c.message) << c.name;
    // The cards are shared by all the cases, so a label left behind would spoil the next one.
    // ASSERT stops the test there instead of letting later cases fail for that reason.
    for (const TextCard* card : cards) ASSERT_EQ(card->component, 0) << c.name << ": cleared";
  }
}

TEST_F(VerifyTest, ComponentsAreLabelledByTheirFirstLink) {
  LinkList links;
  // Link 1 labels L1 and R1, and link 4 brings in L4 backwards through R1, so L4 gets 1 and not 4.
  // Link 2 starts component 2, which link 3 extends to L3. No link touches R3.
  Fill(links, {{L(1), R(1)}, {L(2), R(2)}, {R(2), L(3)}, {L(4), R(1)}});
  LabelComponents(links);
  EXPECT_EQ(Card(L(1))->component, 1);
  EXPECT_EQ(Card(R(1))->component, 1);
  EXPECT_EQ(Card(L(4))->component, 1);
  EXPECT_EQ(Card(L(2))->component, 2);
  EXPECT_EQ(Card(L(3))->component, 2);
  EXPECT_EQ(Card(R(3))->component, 0);
  ClearComponents(links);
  for (const TextCard* card : cards) EXPECT_EQ(card->component, 0);
}

TEST(ExplainMistakesTest, SingularAndPluralLines) {
  // No board is needed, since the text depends on the three numbers alone; ok keeps its default of
  // true.
  struct Case {
    MistakeCounts counts;
    std::string_view text;
  } cases[] = {
      {{0, 1, 0}, "Un lien est oublié."_cp},
      {{0, 0, 1}, "Un lien est en trop."_cp},
      {{0, 3, 0}, "Il y a 3 liens oubliés."_cp},
      {{1, 0, 0}, "Un élément est isolé."_cp},
      {{2, 0, 1}, "Il y a 2 éléments isolés.\rUn lien est en trop."_cp},
      {{0, 0, 0}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExplainMistakes(c.counts).view(), c.text)
        << c.counts.isolated << " " << c.counts.forgotten << " " << c.counts.wrong;
}

}  // namespace
}  // namespace trialien
