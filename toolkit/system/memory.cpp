/*
 * Hands out heap blocks and keeps a running total of their sizes, which AllocBlock checks against
 * the optional budget.
 */
#include "toolkit/system/memory.h"

#include <cstdlib>
#include <cstring>

namespace tk {
namespace {
std::optional<size_t> budget;
size_t inUse = 0;
}  // namespace

void* AllocBlock(size_t size) {
  // FreeBlock also counts 0 as 1, so the total balances, and malloc is not asked for 0 bytes,
  // which may give a null pointer.
  if (size == 0) size = 1;
  if (budget && inUse + size > *budget) return nullptr;
  void* p = std::malloc(size);
  if (p) inUse += size;
  return p;
}

void FreeBlock(void* block, size_t size) {
  if (!block) return;
  if (size == 0) size = 1;
  // Stops at 0, because the unsigned total would otherwise wrap to a huge value.
  inUse -= size < inUse ? size : inUse;
  std::free(block);
}

void SetMemoryBudget(std::optional<size_t> bytes) { budget = bytes; }
size_t BytesInUse() { return inUse; }

HeapText* NewText(std::string_view text) {
  size_t n = text.size() > 255 ? 255 : text.size();
  auto* p = static_cast<HeapText*>(AllocBlock(n + 1));
  if (!p) return nullptr;
  p[0] = uint8_t(n);
  std::memcpy(p + 1, text.data(), n);
  return p;
}

HeapText* NewEmptyText(uint8_t capacity) {
  auto* p = static_cast<HeapText*>(AllocBlock(size_t(capacity) + 1));
  if (p) p[0] = 0;
  return p;
}

void DisposeText(HeapText* text) {
  if (text) FreeBlock(text, size_t(text[0]) + 1);
}

void MoveBlock(const void* source, void* destination, size_t count) {
  if (count) std::memmove(destination, source, count);
}

}  // namespace tk
