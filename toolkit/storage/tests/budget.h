// Test helper: at most `extra` more bytes from the allocation service while it lives.
#pragma once

#include <cstddef>
#include <optional>

#include "toolkit/system/memory.h"

namespace tk {

class MemoryBudget {
 public:
  explicit MemoryBudget(size_t extra) { SetMemoryBudget(BytesInUse() + extra); }
  ~MemoryBudget() { SetMemoryBudget(std::nullopt); }
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;
};

}  // namespace tk
