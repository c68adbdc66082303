// A collection of references to blocks it owns. Each descendant says, with FreeItem, how
// one block is released.
#pragma once

#include "toolkit/storage/collection.h"

namespace tk {

class PointerCollection : public Collection {
 public:
  // One reference per item; the ceiling counts 4 bytes a reference, as on the PC, so a
  // collection holds up to 16379 items (a place here takes sizeof(void*) bytes).
  PointerCollection(uint16_t limit, uint16_t delta);
  ~PointerCollection() override;

  void AtDelete(int index) override;  // releases the item, then removes it
  void DeleteAll() override;          // releases every item, then empties
  // Introduced here: releases what one item refers to (none is tolerated by callers).
  virtual void FreeItem(void* item) = 0;

  // Releases the old item and stores the new one. Outside 1..Count() nothing is stored and
  // the caller keeps `item`.
  void AtReplace(int index, void* item);
  // The reference at `index`; nullptr outside 1..Count(). As in every collection, Add,
  // GetItem and PutItem take the address of an item, here of a pointer: `Add(&page)`.
  void* At(int index) const;

 protected:
  // Every descendant's destructor calls this: FreeItem is the descendant's, and it is gone
  // by the time ~PointerCollection runs. Releases the items and empties the list.
  void ReleaseItems();
};

}  // namespace tk
