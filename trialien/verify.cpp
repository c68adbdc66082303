#include "trialien/verify.h"

#include "platform/text/cp437.h"
#include "toolkit/storage/collection.h"
#include "toolkit/system/memory.h"
#include "toolkit/views/application.h"

namespace trialien {
namespace {

constexpr int kMaxGroups = 10;  // the pairs of a board

// A set of 16-bit numbers in a small collection.
class NumberSet {
 public:
  NumberSet() : items_(tk::MakeOwned<tk::Collection>(5, 5, sizeof(int16_t))) {}

  // Has and Add use items_ without a test, so this must be true before either is called. It is
  // asked again after the last Add to catch a failure on the way.
  bool Ok() const { return items_ && items_->Ok(); }
  bool Has(int16_t n) const {
    for (int i = 1; i <= items_->Count(); ++i) {
      int16_t v = 0;
      items_->GetItem(i, &v);
      if (v == n) return true;
    }
    return false;
  }
  void Add(int16_t n) { items_->Add(&n); }

 private:
  tk::Owned<tk::Collection> items_;
};

// Follows links from a card in both directions. The card must already have a nonzero label: 0
// marks a card not yet reached, and each call labels one such card first, which is what ends the
// recursion on cycles and repeated links.
void Propagate(const LinkList& links, ElementCard* from) {
  for (int i = 1; i <= links.Count(); ++i) {
    Link link = links.At(i);
    if (link.cardA == from && link.cardB->component == 0) {
      link.cardB->component = from->component;
      Propagate(links, link.cardB);
    } else if (link.cardB == from && link.cardA->component == 0) {
      link.cardA->component = from->component;
      Propagate(links, link.cardA);
    }
  }
}

template <typename Visit>
void ForEachCard(tk::View* from, Visit visit) {
  for (tk::View* v = from; v; v = v->next)
    if (ElementCard* card = AsCard(v)) visit(card);
}

// One line of the explanation, after a line break when others came before it.
void AppendCount(tk::Str& text, int n, std::string_view one, std::string_view manyTail) {
  if (n <= 0) return;
  // The break goes before a line and not after it, so the text never ends with one and a count of
  // 0 leaves no blank line.
  if (!text.empty()) text.Append('\r');
  if (n == 1) {
    text.Append(one);
    return;
  }
  text.Append("Il y a ");
  text.Append(tk::IntToText(n));
  text.Append(manyTail);
}

}  // namespace

void LabelComponents(const LinkList& links) {
  for (int i = 1; i <= links.Count(); ++i) {
    Link link = links.At(i);
    // Testing cardA is enough: a label on either end has already spread to the other through this
    // same link.
    if (link.cardA->component != 0) continue;
    link.cardA->component = int16_t(i);
    Propagate(links, link.cardA);
  }
}

void ClearComponents(const LinkList& links) {
  for (int i = 1; i <= links.Count(); ++i) {
    Link link = links.At(i);
    link.cardA->component = 0;
    link.cardB->component = 0;
  }
}

MistakeCounts CountMistakes(const LinkList& links) {
  MistakeCounts counts;
  NumberSet groups, components;
  if (!tk::application || !groups.Ok() || !components.Ok()) {
    counts.ok = false;
    return counts;
  }
  LabelComponents(links);
  tk::View* first = tk::application->firstChild;
  ForEachCard(first, [&](ElementCard* c) {
    // Later cards of a group were already compared with its first card, so the group is measured
    // once. If that first card has label 0 and its partner has label 2, the result is one isolated
    // and one forgotten.
    if (groups.Has(c->group)) return;
    groups.Add(c->group);
    if (c->component == 0) ++counts.isolated;
    ForEachCard(c->next, [&](ElementCard* d) {
      if (d->group != c->group) return;
      if (d->component == 0) ++counts.isolated;
      else if (d->component != c->component) ++counts.forgotten;
    });
  });
  ForEachCard(first, [&](ElementCard* c) {
    if (c->component == 0 || components.Has(c->component)) return;
    components.Add(c->component);
    ForEachCard(c->next, [&](ElementCard* d) {
      // A component holding pairs 5 and 6 whole gives 2: both cards of pair 6 differ in group from
      // the first card, left 5.
      if (d->component == c->component && d->group != c->group) ++counts.wrong;
    });
  });
  // Clearing comes before the last test of the sets, so the cards are back to 0 even when the
  // counts are thrown away.
  ClearComponents(links);
  // A set that could not grow forgets what it was given, and the counts are then wrong.
  if (!groups.Ok() || !components.Ok()) counts = MistakeCounts{0, 0, 0, false};
  return counts;
}

std::vector<int> WrongPairs(const LinkList& links) {
  std::vector<int> wrong;
  if (!tk::application) return wrong;
  LabelComponents(links);
  tk::View* first = tk::application->firstChild;
  // Per group: its component (-1 once it is wrong), and per component the groups in it.
  std::vector<int> componentOf(kMaxGroups + 1, 0);
  std::vector<int> cards(kMaxGroups + 1, 0);
  ForEachCard(first, [&](ElementCard* c) {
    if (c->group < 1 || c->group > kMaxGroups) return;
    int& at = componentOf[size_t(c->group)];
    ++cards[size_t(c->group)];
    if (c->component == 0) at = -1;
    else if (at == 0) at = c->component;
    else if (at != c->component) at = -1;
  });
  ForEachCard(first, [&](ElementCard* c) {
    if (c->component == 0 || c->group < 1 || c->group > kMaxGroups) return;
    for (int g = 1; g <= kMaxGroups; ++g)
      if (g != c->group && componentOf[size_t(g)] == c->component) componentOf[size_t(g)] = -1;
  });
  ClearComponents(links);
  for (int g = 1; g <= kMaxGroups; ++g)
    if (cards[size_t(g)] > 0 && componentOf[size_t(g)] <= 0) wrong.push_back(g);
  return wrong;
}

tk::Str ExplainMistakes(const MistakeCounts& c) {
  tk::Str text;
  AppendCount(text, c.isolated, "Un élément est isolé."_cp, " éléments isolés."_cp);
  AppendCount(text, c.forgotten, "Un lien est oublié."_cp, " liens oubliés."_cp);
  AppendCount(text, c.wrong, "Un lien est en trop."_cp,
              " éléments qui ne font pas partie du bon groupe."_cp);
  return text;
}

}  // namespace trialien
