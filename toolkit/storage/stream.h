// Byte streams with a sticky error: the first failure is kept (status and detail) and no
// data moves once a stream has failed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/system/text.h"

namespace tk {

class Stream {
 public:
  // Status codes.
  enum : uint16_t {
    kInitError = 1,    // opening or construction failed
    kReadError = 2,
    kWriteError = 3,   // a write or truncation failed
    kCloseError = 4,
    kOtherError = 5,   // position, size, close, buffer limits, the copy block
  };
  // Details of our own in errorInfo (others are operating-system or driver codes).
  enum : uint16_t {
    kInfoOutOfMemory = 4095,
    kInfoOutOfBounds = 4094,
    kInfoNoExtendedMemory = 4092,
  };

  Stream() = default;
  virtual ~Stream() = default;  // Done
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Streams live in the one allocation service: a failed `new` gives nullptr.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // The virtual operations, in their fixed order (the destructor is the first).
  virtual void Error(uint16_t code, uint16_t info);  // keeps the first failure only
  virtual void Flush() {}
  // The status text, then "Mémoire insuffisante. " or "Sortie des limites. " for the
  // details 4095 and 4094; cut to 80 characters.
  virtual Str ErrorText();
  virtual int32_t GetPos() = 0;
  virtual int32_t GetSize() = 0;
  virtual bool Ok() { return status == 0; }
  virtual void Read(void* buffer, uint32_t count) = 0;
  virtual void Seek(int32_t pos) = 0;
  virtual void Truncate() = 0;
  virtual void Write(const void* buffer, uint32_t count) = 0;

  // Copies up to `count` bytes from the source's position on, through a 2048-byte block.
  // A failure of the source becomes this stream's.
  void CopyFrom(Stream& source, int32_t count);

  uint16_t status = 0;
  uint16_t errorInfo = 0;
};

}  // namespace tk
