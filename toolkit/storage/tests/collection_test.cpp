/*
 * Checks a growable array of fixed-size items whose positions run from 1, along with its limits,
 * failures and sort. Two helpers derive from Collection: one looks at the raw free places, the
 * other supplies the Compare that Sort needs. The tests fill an array, provoke a condition, then
 * read status, Count and Limit together, because a failed add must leave the stored items
 * readable. Failures are sticky: once status is set, a later add does nothing even when it could
 * succeed.
 */
#include "toolkit/storage/collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/text/cp437.h"
#include "toolkit/storage/string_list.h"
#include "toolkit/storage/tests/budget.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

struct Item16 {
  uint8_t bytes[16];
};

Item16 Filled(uint8_t v) {
  Item16 it;
  std::memset(it.bytes, v, sizeof it.bytes);
  return it;
}

// Sees every place of the array, to check that the free ones hold zero bytes.
class Inspected : public Collection {
 public:
  using Collection::Collection;
  // Places are numbered from 1, so the free ones run from Count() + 1 to Limit(). A full array has
  // none and passes trivially.
  bool FreePlacesAreZero() const {
    for (int i = Count() + 1; i <= Limit(); ++i)
      for (size_t b = 0; b < PlaceSize(); ++b)
        if (Place(i)[b] != 0) return false;
    return true;
  }
};

// Items are (key, tag) pairs of 16-bit numbers, ordered by key only.
class Keyed : public Collection {
 public:
  // Four places to start, growth by four, and four bytes an item, which is the size of two
  // uint16_t members. Adding a wider member to Pair means changing the third argument too.
  Keyed() : Collection(4, 4, 4) {}
  struct Pair {
    uint16_t key, tag;
  };
  void Put(uint16_t key, uint16_t tag) {
    Pair p{key, tag};
    Add(&p);
  }
  // GetItem leaves its target alone for a position outside the array, so p starts as zeros to give
  // such a position a defined result.
  Pair At(int i) const {
    Pair p{0, 0};
    GetItem(i, &p);
    return p;
  }
  // The sort passes positions, not items, so both keys are read afresh from the array. The tag
  // plays no part, and equal keys compare as 0.
  int Compare(int i, int j) override {
    int a = At(i).key, b = At(j).key;
    return a < b ? -1 : a > b ? 1 : 0;
  }
};

TEST(CollectionTest, PositionsFromOne) {
  Inspected c(2, 5, 16);
  // The third add finds both places taken and grows the array by 5, giving 2 + 5 = 7 places, four
  // of them free.
  for (uint8_t v = 1; v <= 3; ++v) {
    Item16 it = Filled(v);
    c.Add(&it);
  }
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Limit(), 7);  // one growth by delta
  EXPECT_TRUE(c.FreePlacesAreZero());
  // 0xEE differs from the stored values 1 to 3, so any copy made for an outside position would
  // show.
  Item16 out = Filled(0xEE);
  for (int i : {0, 4, -1}) {
    c.GetItem(i, &out);
    EXPECT_EQ(out.bytes[0], 0xEE) << i;  // left unchanged
  }
  c.GetItem(1, &out);
  EXPECT_EQ(out.bytes[15], 1);
  c.GetItem(3, &out);
  EXPECT_EQ(out.bytes[0], 3);

  Item16 nine = Filled(9);
  c.PutItem(4, &nine);  // outside: nothing
  c.PutItem(2, &nine);
  c.GetItem(2, &out);
  EXPECT_EQ(out.bytes[0], 9);

  // The items are now 1, 9, 3. Deleting the first moves the others down to 9, 3, and the place
  // left at the end must be cleared.
  c.AtDelete(1);
  EXPECT_EQ(c.Count(), 2);
  c.GetItem(1, &out);
  EXPECT_EQ(out.bytes[0], 9);
  c.GetItem(2, &out);
  EXPECT_EQ(out.bytes[0], 3);
  EXPECT_TRUE(c.FreePlacesAreZero());  // place 3 was zeroed
  c.AtDelete(3);  // outside: nothing
  EXPECT_EQ(c.Count(), 2);

  // Emptying keeps the seven places for reuse but zeroes their bytes.
  c.DeleteAll();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.Limit(), 7);
  EXPECT_TRUE(c.FreePlacesAreZero());
  EXPECT_TRUE(c.Ok());
  EXPECT_EQ(c.ErrorText().view(), "");
}

TEST(CollectionTest, TheArrayNeverPassesTheCeiling) {
  // 16-byte items: 65518 div 16 = 4094 places at most.
  Collection c(4090, 5, 16);
  Item16 it = Filled(1);
  // These adds fill the starting places exactly, with no growth. The next one asks for 4090 + 5 =
  // 4095 places, or 65520 bytes, and is refused whole instead of being trimmed to the four places
  // that would still fit.
  for (int i = 0; i < 4090; ++i) c.Add(&it);
  ASSERT_TRUE(c.Ok());
  c.Add(&it);  // 4095 places would be too many
  EXPECT_EQ(c.status, Collection::kTooManyItems);
  EXPECT_EQ(c.Count(), 4090);
  EXPECT_EQ(c.Limit(), 4090);
  EXPECT_EQ(c.ErrorText().view(), "Trop d'éléments dans le tableau."_cp);

  // Asked for more than the ceiling at once: refused, not overrun.
  Collection big(5000, 1, 16);
  // 5000 items of 16 bytes make 80000 bytes, so the array gets no places at all and the add below
  // has nowhere to go.
  EXPECT_EQ(big.status, Collection::kTooManyItems);
  EXPECT_EQ(big.Limit(), 0);
  big.Add(&it);
  EXPECT_EQ(big.Count(), 0);
}

TEST(CollectionTest, AStringListStopsAt16300Lines) {
  // The starting 16300 places are accepted, but one more line calls for a growth of 100, which
  // passes the ceiling. The lines already held must survive the refusal.
  StringList list(16300, 100);
  ASSERT_TRUE(list.Ok());
  for (int i = 0; i < 16300; ++i) list.AddText("x");
  ASSERT_TRUE(list.Ok());
  list.AddText("one too many");
  EXPECT_EQ(list.status, Collection::kTooManyItems);
  EXPECT_EQ(list.Count(), 16300);
  EXPECT_EQ(list.GetText(16300).view(), "x");
}

TEST(CollectionTest, OutOfMemory) {
  size_t before = BytesInUse();
  {
    MemoryBudget none(0);
    Collection c(10, 10, 16);
    EXPECT_EQ(c.status, Collection::kOutOfMemory);
    Item16 it = Filled(1);
    c.Add(&it);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.ErrorText().view(), "Mémoire insuffisante pour cette opération."_cp);
    // A failed new yields a null pointer here and does not throw, so callers have to test the
    // result.
    EXPECT_EQ(new Collection(1, 1, 1), nullptr);
  }
  {
    Collection c(2, 2, 16);
    Item16 a = Filled(1), b = Filled(2);
    c.Add(&a);
    c.Add(&b);
    {
      // Growing from 2 to 4 places takes 64 bytes for the new array, well over 16. The old array
      // must stay in use when that request fails.
      MemoryBudget tight(16);  // not enough for the grown array
      c.Add(&a);
    }
    EXPECT_EQ(c.status, Collection::kOutOfMemory);
    EXPECT_EQ(c.Count(), 2);
    Item16 out;
    c.GetItem(2, &out);
    EXPECT_EQ(out.bytes[0], 2);
    // With memory back, the failure stays and nothing more is added.
    c.Add(&a);
    EXPECT_EQ(c.status, Collection::kOutOfMemory);
    EXPECT_EQ(c.Count(), 2);
  }
  EXPECT_EQ(BytesInUse(), before);
}

TEST(CollectionTest, SortIsTheGivenQuicksort) {
  // Not stable: equal keys come out in the order this quicksort leaves them.
  Keyed k;
  // Keys 1, 1, 0 must come out as 0, 1, 1. A stable sort would give "cab"; "cba" pins the order in
  // which this one leaves the two equal keys.
  k.Put(1, 'a');
  k.Put(1, 'b');
  k.Put(0, 'c');
  k.Sort(true);
  std::string tags;
  for (int i = 1; i <= k.Count(); ++i) tags += char(k.At(i).tag);
  EXPECT_EQ(tags, "cba");

  Keyed many;
  std::vector<uint16_t> keys;
  uint32_t seed = 12345;
  for (int i = 0; i < 500; ++i) {
    // The fixed seed and wrapping unsigned arithmetic give the same keys on each run. With 500
    // keys below 100, duplicates are certain.
    seed = seed * 1103515245 + 12345;
    keys.push_back(uint16_t((seed >> 16) % 100));
    many.Put(keys.back(), uint16_t(i));
  }
  // The second pass sorts the same collection again, so the descending sort starts from ascending
  // input. Keys alone are compared, since the order of equal ones is not promised.
  for (bool ascending : {true, false}) {
    many.Sort(ascending);
    std::vector<uint16_t> got;
    for (int i = 1; i <= many.Count(); ++i) got.push_back(many.At(i).key);
    std::vector<uint16_t> want = keys;
    if (ascending) std::sort(want.begin(), want.end());
    else std::sort(want.rbegin(), want.rend());
    EXPECT_EQ(got, want) << (ascending ? "ascending" : "descending");
  }
  Keyed empty;
  empty.Sort(true);
  EXPECT_EQ(empty.Count(), 0);
}

}  // namespace
}  // namespace tk
