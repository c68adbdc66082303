#include "toolkit/storage/buf_stream.h"

#include <algorithm>
#include <cstring>

#include "toolkit/system/memory.h"

namespace tk {

BufStream::BufStream(Owned<Stream> base, uint16_t size) : base_(std::move(base)) {
  buffer_ = static_cast<unsigned char*>(AllocBlock(size));
  if (!buffer_) {
    Error(kInitError, kInfoOutOfMemory);
    return;
  }
  // Zeroed, so that a read past the data gives the same bytes on every run.
  std::memset(buffer_, 0, size);
  bufSize_ = size;
}

BufStream::~BufStream() {
  Flush();
  base_.reset();
  FreeBlock(buffer_, bufSize_);
}

bool BufStream::Ok() { return status == 0 && base_ && base_->Ok(); }

Str BufStream::ErrorText() {
  if (status != 0 || !base_) return Stream::ErrorText();
  return base_->ErrorText();
}

void BufStream::Flush() {
  if (!dirty_ || !Ok()) return;
  base_->Seek(bufStart_);
  base_->Write(buffer_, bufEnd_);
  dirty_ = false;
}

int32_t BufStream::GetSize() {
  Flush();
  return base_ ? base_->GetSize() : 0;
}

void BufStream::LoadBuffer(int32_t pos) {
  Flush();
  if (!Ok()) return;
  pos = std::max(pos, int32_t(0));
  base_->Seek(pos);
  int32_t n = std::clamp(base_->GetSize() - pos, int32_t(0), int32_t(bufSize_));
  base_->Read(buffer_, uint32_t(n));
  bufStart_ = pos;
  bufPos_ = 0;
  // A failed base answers no sensible position; the buffer then holds nothing.
  bufEnd_ = uint16_t(std::clamp(base_->GetPos() - bufStart_, int32_t(0), int32_t(bufSize_)));
}

void BufStream::Read(void* buffer, uint32_t count) {
  if (!Ok()) return;
  if (count > bufSize_) {
    Error(kOtherError, kInfoOutOfBounds);
  } else if (uint32_t(bufEnd_ - bufPos_) < count) {
    // Reloading at the current position brings bufPos_ to 0, so a count of at most bufSize_ cannot
    // run past the block.
    LoadBuffer(GetPos());
  }
  if (!Ok()) {
    std::memset(buffer, 0, count);
    return;
  }
  std::memcpy(buffer, buffer_ + bufPos_, count);
  // With 3 bytes left, a read of 5 copies 5 but advances by 3.
  bufPos_ = uint16_t(std::min<uint32_t>(bufPos_ + count, bufEnd_));
}

void BufStream::Write(const void* buffer, uint32_t count) {
  if (count > bufSize_) {
    Error(kOtherError, kInfoOutOfBounds);
    return;
  }
  // With a 512-byte buffer at position 500, writing 20 bytes finds 12 free, so the stretch is
  // moved to start at the current position.
  if (uint32_t(bufSize_ - bufPos_) < count) LoadBuffer(GetPos());
  if (!Ok()) return;
  if (uint32_t(bufSize_ - bufPos_) < count) {
    Error(kOtherError, kInfoOutOfBounds);
    return;
  }
  std::memcpy(buffer_ + bufPos_, buffer, count);
  bufPos_ = uint16_t(bufPos_ + count);
  bufEnd_ = std::max(bufEnd_, bufPos_);
  dirty_ = true;
}

void BufStream::Seek(int32_t pos) {
  pos = std::max(pos, int32_t(0));
  // The position just after the last buffered byte counts as inside, so appending goes on without
  // a reload.
  if (pos >= bufStart_ && pos <= bufStart_ + bufEnd_) bufPos_ = uint16_t(pos - bufStart_);
  else LoadBuffer(pos);
}

void BufStream::Truncate() {
  Flush();
  if (!Ok()) return;
  int32_t at = GetPos();
  base_->Seek(at);
  base_->Truncate();
  bufStart_ = at;
  bufPos_ = bufEnd_ = 0;
}

}  // namespace tk
