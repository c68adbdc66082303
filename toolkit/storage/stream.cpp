/*
 * Supplies what the streams share: their allocation, the record of the first error, its French
 * text, and copying from one stream to another. CopyFrom works through the virtual operations, so
 * source and destination may be of different kinds.
 */
#include "toolkit/storage/stream.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "toolkit/system/memory.h"

namespace tk {

// Being noexcept, a null result makes `new` skip the constructor and yield nullptr.
void* Stream::operator new(size_t size) noexcept { return AllocBlock(size); }
void Stream::operator delete(void* block, size_t size) noexcept { FreeBlock(block, size); }

void Stream::Error(uint16_t code, uint16_t info) {
  if (status != 0) return;
  status = code;
  errorInfo = info;
}

Str Stream::ErrorText() {
  Str text;
  switch (status) {
    case kInitError: text = "Erreur à l'initialisation. "_cp; break;
    case kReadError:
    case kWriteError: text = "Erreur en cours d'utilisation. "_cp; break;
    case kCloseError: text = "Erreur à la fermeture. "_cp; break;
    case kOtherError: text = "Erreur générale. "_cp; break;
    default: break;
  }
  if (errorInfo == kInfoOutOfMemory) text.Append("Mémoire insuffisante. "_cp);
  else if (errorInfo == kInfoOutOfBounds) text.Append("Sortie des limites. "_cp);
  if (text.size() > 80) text.SetLength(80);
  return text;
}

void Stream::CopyFrom(Stream& source, int32_t count) {
  constexpr uint32_t kBlock = 2048;
  void* block = AllocBlock(kBlock);
  if (!block) {
    Error(kOtherError, kInfoOutOfMemory);
    return;
  }
  int32_t remaining = source.GetSize() - source.GetPos();
  // Copying 5000 of 10000 bytes takes blocks of 2048, 2048 and 904. Testing Ok matters even when
  // the sizes look usable: a failed source may report size 0 and position -1, which leaves 1 byte
  // remaining.
  while (count > 0 && remaining > 0 && Ok() && source.Ok()) {
    uint32_t n = std::min({kBlock, uint32_t(remaining), uint32_t(count)});
    source.Read(block, n);
    // A block the source could not read must not be written as if it had been.
    if (!source.Ok()) break;
    Write(block, n);
    count -= int32_t(n);
    remaining -= int32_t(n);
  }
  if (source.status != 0) Error(source.status, source.errorInfo);
  else if (!source.Ok()) Error(kReadError, 0);
  FreeBlock(block, kBlock);
}

}  // namespace tk
