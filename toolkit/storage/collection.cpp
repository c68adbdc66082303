/*
 * Keeps fixed-size items side by side in one block, reached by positions from 1. Add enlarges the
 * block through Grow when it is full, and the first failure, kept in `status`, stops further
 * additions while the items already stored stay readable. Sort works in place through the virtual
 * Compare, which is given positions, not items.
 */
#include "toolkit/storage/collection.h"

#include <algorithm>
#include <cstring>

#include "platform/text/cp437.h"
#include "toolkit/system/memory.h"

namespace tk {

Str CollectionErrorText(uint16_t status) {
  switch (status) {
    case Collection::kOutOfMemory: return Str("Mémoire insuffisante pour cette opération."_cp);
    case Collection::kTooManyItems: return Str("Trop d'éléments dans le tableau."_cp);
    default: return Str();
  }
}

Collection::Collection(uint16_t limit, uint16_t delta, uint16_t itemSize)
    : Collection(limit, delta, itemSize, itemSize) {}

Collection::Collection(uint16_t limit, uint16_t delta, uint16_t itemSize, size_t placeSize)
    : itemSize_(itemSize), placeSize_(placeSize), delta_(delta ? delta : 1) {
  // The PC took the product in 16 bits and could overrun a short array; refuse instead.
  if (uint32_t(limit) * itemSize > kMaxArrayBytes) {
    status = kTooManyItems;
    return;
  }
  size_t bytes = size_t(limit) * placeSize_;
  items_ = static_cast<unsigned char*>(AllocBlock(bytes));
  if (!items_) {
    status = kOutOfMemory;
    return;
  }
  std::memset(items_, 0, bytes);
  // Set only once the block exists: after a failure it stays 0, so the destructor hands FreeBlock
  // a size that matches the null pointer.
  limit_ = limit;
}

Collection::~Collection() { FreeBlock(items_, size_t(limit_) * placeSize_); }

void* Collection::operator new(size_t size) noexcept { return AllocBlock(size); }
// The virtual destructor makes `size` that of the actual descendant, the same that operator new
// asked for.
void Collection::operator delete(void* block, size_t size) noexcept { FreeBlock(block, size); }

Str Collection::ErrorText() { return CollectionErrorText(status); }

void Collection::GetItem(int index, void* out) const {
  if (InRange(index)) std::memcpy(out, Place(index), placeSize_);
}

void Collection::PutItem(int index, const void* item) {
  if (InRange(index)) std::memcpy(Place(index), item, placeSize_);
}

void Collection::Add(const void* item) {
  if (count_ == limit_) Grow();
  if (status != 0) return;
  ++count_;
  std::memcpy(Place(count_), item, placeSize_);
}

void Collection::AtDelete(int index) {
  if (!InRange(index)) return;
  // Deleting item 2 of 5 moves three items down; deleting the last moves none. Clearing the old
  // last place keeps the places after count_ zeroed.
  MoveBlock(Place(index + 1), Place(index), size_t(count_ - index) * placeSize_);
  std::memset(Place(count_), 0, placeSize_);
  --count_;
}

void Collection::DeleteAll() {
  if (items_) std::memset(items_, 0, size_t(limit_) * placeSize_);
  count_ = 0;
}

int Collection::Compare(int, int) { return 0; }

void Collection::Grow() {
  if (status != 0) return;
  int32_t newLimit = int32_t(limit_) + delta_;
  // The zero test guards the division. For 4-byte items the ceiling is 65518 / 4 = 16379 places.
  if (itemSize_ == 0 || newLimit > int32_t(kMaxArrayBytes / itemSize_)) {
    status = kTooManyItems;
    return;
  }
  size_t oldBytes = size_t(limit_) * placeSize_, newBytes = size_t(newLimit) * placeSize_;
  // The old block is released only after the copy, so a failed allocation loses no item.
  auto* grown = static_cast<unsigned char*>(AllocBlock(newBytes));
  if (!grown) {
    status = kOutOfMemory;
    return;
  }
  if (oldBytes) std::memcpy(grown, items_, oldBytes);
  std::memset(grown + oldBytes, 0, newBytes - oldBytes);
  FreeBlock(items_, oldBytes);
  items_ = grown;
  limit_ = uint16_t(newLimit);
}

void Collection::Swap(int a, int b) {
  // swap_ranges needs ranges that do not overlap, so a swap with itself is skipped.
  if (a != b) std::swap_ranges(Place(a), Place(a) + placeSize_, Place(b));
}

// The pivot stays at lo during the scan because Compare needs its position; lo + 1..last holds the
// items that go before it. Ascending, 4 9 5 1 7 becomes 5 9 4 1 7, then 5 4 1 9 7, and the last
// swap gives 1 4 5 9 7 with the pivot at 3.
int Collection::Partition(int lo, int hi, bool ascending) {
  Swap(lo, (lo + hi) / 2);  // the middle item becomes the pivot, at lo
  int last = lo;
  for (int i = lo + 1; i <= hi; ++i) {
    int c = Compare(i, lo);
    if (ascending ? c < 0 : c > 0) Swap(++last, i);
  }
  Swap(last, lo);
  return last;
}

void Collection::QuickSort(int lo, int hi, bool ascending) {
  while (lo < hi) {
    int p = Partition(lo, hi, ascending);
    // Recursion on the smaller side keeps the depth logarithmic.
    if (p - lo < hi - p) {
      QuickSort(lo, p - 1, ascending);
      lo = p + 1;
    } else {
      QuickSort(p + 1, hi, ascending);
      hi = p - 1;
    }
  }
}

// An empty or one-item collection gives lo >= hi and is left alone. Equal items can change places:
// if Compare always answers 0, a b c ends as b a c.
void Collection::Sort(bool ascending) { QuickSort(1, count_, ascending); }

}  // namespace tk
