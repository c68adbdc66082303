#include "toolkit/storage/pointer_collection.h"

namespace tk {

PointerCollection::PointerCollection(uint16_t limit, uint16_t delta)
    : Collection(limit, delta, 4, sizeof(void*)) {}

PointerCollection::~PointerCollection() = default;

void* PointerCollection::At(int index) const {
  void* item = nullptr;
  GetItem(index, &item);
  return item;
}

void PointerCollection::AtDelete(int index) {
  if (!InRange(index)) return;
  FreeItem(At(index));
  Collection::AtDelete(index);
}

void PointerCollection::DeleteAll() {
  for (int i = 1; i <= Count(); ++i) FreeItem(At(i));
  Collection::DeleteAll();
}

void PointerCollection::AtReplace(int index, void* item) {
  if (!InRange(index)) return;
  FreeItem(At(index));
  PutItem(index, &item);
}

// The PC left the items of a failed list unreleased; they are sound references, so they go
// back whatever the status.
void PointerCollection::ReleaseItems() { PointerCollection::DeleteAll(); }

}  // namespace tk
