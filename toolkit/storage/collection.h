// A growable array of items of one fixed size, stored by value in one block that grows by a
// fixed step. Positions run from 1 to Count(). Failures are kept in `status` (the first one
// stays) and every adding operation stops once it is set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/system/text.h"

namespace tk {

class Collection {
 public:
  // The largest array in bytes: the largest block the PC's heap handed out in one piece.
  static constexpr uint32_t kMaxArrayBytes = 65518;

  // Status codes of every collection (descendants add their own from 3 on).
  enum : uint16_t { kOutOfMemory = 1, kTooManyItems = 2 };

  // Makes the array of `limit` zeroed places; status 1 when it cannot be allocated, 2 when
  // limit × itemSize would pass the ceiling (the collection is then empty with no places).
  // A delta of 0 counts as 1.
  Collection(uint16_t limit, uint16_t delta, uint16_t itemSize);
  virtual ~Collection();  // releases the array
  Collection(const Collection&) = delete;
  Collection& operator=(const Collection&) = delete;

  // Collections live in the one allocation service: a failed `new` gives nullptr.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // The virtual operations, in their fixed order (the destructor is the first).
  virtual Str ErrorText();
  virtual void PutItem(int index, const void* item);  // overwrites place `index`
  virtual void AtDelete(int index);  // later items move down; the freed place is zeroed
  virtual void DeleteAll();          // zeroes every place; the array keeps its size
  virtual int Compare(int i, int j);  // -1, 0, 1; the base answers 0

  bool Ok() const { return status == 0; }
  uint16_t Count() const { return count_; }
  uint16_t Limit() const { return limit_; }
  uint16_t Delta() const { return delta_; }
  uint16_t ItemSize() const { return itemSize_; }
  // Copies item `index` into `out`; outside 1..Count() `out` is left as it was.
  void GetItem(int index, void* out) const;
  // Grows the array first when it is full; stores nothing once status is set.
  void Add(const void* item);
  // Quicksort by Compare (not stable).
  void Sort(bool ascending);

  uint16_t status = 0;

 protected:
  // For collections of references: `placeSize` bytes are stored per item while the ceiling
  // still counts `itemSize` (4) bytes a reference, as on the PC, so that the lists hold as
  // many items.
  Collection(uint16_t limit, uint16_t delta, uint16_t itemSize, size_t placeSize);
  unsigned char* Place(int index) const { return items_ + size_t(index - 1) * placeSize_; }
  bool InRange(int index) const { return index >= 1 && index <= count_; }
  size_t PlaceSize() const { return placeSize_; }

 private:
  void Grow();
  void Swap(int a, int b);
  void QuickSort(int lo, int hi, bool ascending);
  int Partition(int lo, int hi, bool ascending);

  // Invariants: 0 ≤ count_ ≤ limit_; every place after count_ holds zero bytes.
  unsigned char* items_ = nullptr;
  uint16_t itemSize_;
  size_t placeSize_;
  uint16_t limit_ = 0;
  uint16_t delta_;
  uint16_t count_ = 0;
};

// The texts of the collections' own status codes; empty for others.
Str CollectionErrorText(uint16_t status);

}  // namespace tk
