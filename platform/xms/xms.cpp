/*
 * Answers the driver calls from one pool of ordinary memory: Call turns everything away while the
 * driver is not installed, then picks the work by function number. The same allocations are
 * recorded twice, as a block per handle and as an owner per kilobyte, and Allocate, Release and
 * Reset must change both together. Free space is found by walking the owners, while handles are
 * checked and moves located through the blocks. Nothing is locked, so calls must come from one
 * thread at a time.
 */
#include "platform/xms/xms.h"

#include <cstdlib>
#include <cstring>

namespace xms {
namespace {

struct Block {
  bool used = false;
  uint32_t startKb = 0, sizeKb = 0;
};

struct Driver {
  bool installed = true;
  uint8_t* pool = nullptr;  // made on the first allocation; calloc leaves it unpaged
  Block blocks[kHandleCount];
  uint8_t owner[kPoolKb] = {};  // per kilobyte: 0 free, else the handle holding it
} driver;

// Calls `run(start, length)` for every free run of the pool, in address order.
template <class F>
void ForEachFreeRun(F run) {
  uint32_t kb = 0;
  while (kb < kPoolKb) {
    if (driver.owner[kb]) {
      ++kb;
      continue;
    }
    uint32_t start = kb;
    while (kb < kPoolKb && !driver.owner[kb]) ++kb;
    if (run(start, kb - start)) return;
  }
}

void QueryFree(uint32_t& largest, uint32_t& total) {
  largest = total = 0;
  ForEachFreeRun([&](uint32_t, uint32_t length) {
    total += length;
    if (length > largest) largest = length;
    return false;
  });
}

bool FirstFit(uint32_t sizeKb, uint32_t& startKb) {
  // A block of 0 KB takes a handle but no memory, so it is granted even when the pool is full.
  if (sizeKb == 0) {
    startKb = 0;
    return true;
  }
  bool found = false;
  ForEachFreeRun([&](uint32_t start, uint32_t length) {
    if (length < sizeKb) return false;
    startKb = start;
    return found = true;
  });
  return found;
}

void Fail(Registers& r, uint8_t code) {
  r.ax = 0;
  r.bx = code;
}

void Succeed(Registers& r) {
  r.ax = 1;
  r.bx = 0;
}

const Block* BlockOf(uint16_t handle) {
  if (handle < 1 || handle > kHandleCount) return nullptr;
  const Block& b = driver.blocks[handle - 1];
  return b.used ? &b : nullptr;
}

// The address of one side of a move, or an error code.
uint8_t Locate(uint16_t handle, uintptr_t offset, uint32_t length, bool source, uint8_t*& at) {
  if (handle == 0) {
    // An ordinary address is refused only when it is 0; the caller answers for the length being
    // readable or writable there.
    if (offset == 0) return source ? kInvalidSourceOffset : kInvalidDestOffset;
    at = reinterpret_cast<uint8_t*>(offset);
    return 0;
  }
  const Block* b = BlockOf(handle);
  if (!b) return source ? kInvalidSourceHandle : kInvalidDestHandle;
  uint64_t size = uint64_t(b->sizeKb) * 1024;
  if (offset > size) return source ? kInvalidSourceOffset : kInvalidDestOffset;
  // The offset is at most 16 MiB by now, so the sum cannot wrap: in a 2 KB block 2046 + 4 = 2050
  // is past 2048.
  if (offset + uint64_t(length) > size) return kInvalidLength;
  // A used block means Allocate has already made the pool, even for 0 KB.
  at = driver.pool + uint64_t(b->startKb) * 1024 + offset;
  return 0;
}

void Move(Registers& r) {
  const MoveBlock* m = r.move;
  if (!m) return Fail(r, kGeneralError);
  if (m->length % 2) return Fail(r, kInvalidLength);
  uint8_t *from = nullptr, *to = nullptr;
  if (uint8_t e = Locate(m->sourceHandle, m->sourceOffset, m->length, true, from)) return Fail(r, e);
  if (uint8_t e = Locate(m->destHandle, m->destOffset, m->length, false, to)) return Fail(r, e);
  // Both sides may overlap within one block, which memmove allows and memcpy does not.
  if (m->length) std::memmove(to, from, m->length);
  Succeed(r);
}

void Allocate(Registers& r) {
  int slot = -1;
  for (int i = 0; i < kHandleCount && slot < 0; ++i)
    if (!driver.blocks[i].used) slot = i;
  if (slot < 0) return Fail(r, kNoHandles);
  uint32_t start = 0;
  if (!FirstFit(r.dx, start)) return Fail(r, kNoMemory);
  if (!driver.pool) {
    driver.pool = static_cast<uint8_t*>(std::calloc(size_t(kPoolKb) * 1024, 1));
    if (!driver.pool) return Fail(r, kNoMemory);
  }
  driver.blocks[slot] = {true, start, r.dx};
  for (uint32_t kb = start; kb < start + r.dx; ++kb) driver.owner[kb] = uint8_t(slot + 1);
  Succeed(r);
  // dx held the size until here; it is overwritten last because the loop above still needs it.
  r.dx = uint16_t(slot + 1);
}

}  // namespace

bool Installed() { return driver.installed; }

void SetInstalled(bool installed) {
  if (!installed) Reset();
  driver.installed = installed;
}

void Reset() {
  // The pool and its bytes stay, so a later block can start with old contents.
  for (Block& b : driver.blocks) b = Block{};
  std::memset(driver.owner, 0, sizeof driver.owner);
}

namespace {
// The handle must have passed BlockOf: it is used as an index without a check here.
void Release(uint16_t handle) {
  Block& b = driver.blocks[handle - 1];
  for (uint32_t kb = b.startKb; kb < b.startKb + b.sizeKb; ++kb) driver.owner[kb] = 0;
  b = Block{};
}
}  // namespace

void Call(uint8_t function, Registers& r) {
  if (!driver.installed) return Fail(r, kNotImplemented);
  switch (function) {
    case 0x00:
      r.ax = kVersion;
      r.bx = kRevision;
      r.dx = 0;
      return;
    case 0x08: {
      uint32_t largest, total;
      QueryFree(largest, total);
      if (total == 0) {
        Fail(r, kNoMemory);
      } else {
        r.bx = 0;
        r.ax = uint16_t(largest);
      }
      r.dx = uint16_t(total);
      return;
    }
    case 0x09: return Allocate(r);
    case 0x0A:
      if (!BlockOf(r.dx)) return Fail(r, kInvalidHandle);
      Release(r.dx);
      return Succeed(r);
    case 0x0B: return Move(r);
    default: return Fail(r, kNotImplemented);
  }
}

}  // namespace xms
