// A memory buffer in front of another stream, which it owns.
#pragma once

#include "toolkit/storage/stream.h"
#include "toolkit/system/memory.h"

namespace tk {

class BufStream : public Stream {
 public:
  // Takes `base` over (none makes the stream unsound); a buffer that cannot be allocated
  // gives status 1, detail 4095.
  BufStream(Owned<Stream> base, uint16_t size);
  ~BufStream() override;  // flushes, destroys the base, releases the buffer

  void Flush() override;      // writes a dirty buffer back
  Str ErrorText() override;   // its own text when failed or without base, else the base's
  int32_t GetPos() override { return bufStart_ + bufPos_; }
  int32_t GetSize() override;  // flushes first
  bool Ok() override;          // sound, and the base too
  // Reads and writes of more than the buffer's size fail with status 5, detail 4094. A read
  // past the end of the data gives whatever the buffer holds there; the position stops at
  // the end.
  void Read(void* buffer, uint32_t count) override;
  void Seek(int32_t pos) override;  // inside the buffered bytes, without touching the base
  void Truncate() override;
  void Write(const void* buffer, uint32_t count) override;
  // Flushes, then fills the buffer from position `pos` of the base.
  virtual void LoadBuffer(int32_t pos);

  uint16_t BufferSize() const { return bufSize_; }
  uint16_t BufferPos() const { return bufPos_; }
  uint16_t BufferEnd() const { return bufEnd_; }
  int32_t BufferStart() const { return bufStart_; }

 private:
  // Invariant: 0 ≤ bufPos_ ≤ bufEnd_ ≤ bufSize_; the position is bufStart_ + bufPos_.
  unsigned char* buffer_ = nullptr;
  uint16_t bufSize_ = 0;
  uint16_t bufPos_ = 0;
  uint16_t bufEnd_ = 0;
  int32_t bufStart_ = 0;
  bool dirty_ = false;
  Owned<Stream> base_;
};

}  // namespace tk
