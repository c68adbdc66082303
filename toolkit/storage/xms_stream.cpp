#include "toolkit/storage/xms_stream.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "platform/xms/xms.h"
#include "toolkit/storage/dos_stream.h"
#include "toolkit/storage/extended_memory.h"
#include "toolkit/system/memory.h"

namespace tk {

XmsStream::XmsStream(std::string_view fileName) {
  Owned<DosStream> file = MakeOwned<DosStream>(fileName, DosStream::kOpenRead);
  if (!file) {
    Error(kInitError, kInfoOutOfMemory);
    return;
  }
  if (file->Ok()) {
    int32_t size = file->GetSize();
    uint32_t need = uint32_t(size) / 1024 + 1;
    if (XmsFreeKb() < need) {
      Error(kInitError, kInfoNoExtendedMemory);
    } else {
      handle = XmsAlloc(uint16_t(need));
      if (xmsError != 0) Error(kOtherError, xmsError);
      else sizeKb = uint16_t(need);
    }
    if (Ok()) {
      CopyFrom(*file, size);
      Seek(0);
    }
  }
  if (Ok() && !file->Ok()) Error(kInitError, file->errorInfo);
}

XmsStream::~XmsStream() {
  if (handle != 0) XmsFree(handle);
}

Str XmsStream::ErrorText() {
  if (status != kOtherError) return Stream::ErrorText();
  Str text("Erreur XMS. "_cp);
  text.Append(XmsErrorText(uint8_t(errorInfo)));
  return text;
}

bool XmsStream::MoveEven(uintptr_t address, uint32_t count, bool toMemory) {
  if (count == 0) return true;
  if (toMemory) XmsMove(handle, uint32_t(position), 0, address, count / 2);
  else XmsMove(0, address, handle, uint32_t(position), count / 2);
  if (xmsError == 0) return true;
  Error(kOtherError, xmsError);
  return false;
}

// The PC moved (count + 1) div 2 words straight to the caller, writing one byte past an odd
// count, and on a write one byte past the range into the block. The last word of an odd
// count goes through a scratch word instead; the driver sees the same extent, so the
// failures are the same.
void XmsStream::Read(void* buffer, uint32_t count) {
  if (status != 0) return;
  auto* out = static_cast<unsigned char*>(buffer);
  uint32_t even = count & ~1u;
  if (!MoveEven(reinterpret_cast<uintptr_t>(out), even, true)) return;
  if (count & 1) {
    unsigned char word[2];
    XmsMove(handle, uint32_t(position) + even, 0, reinterpret_cast<uintptr_t>(word), 1);
    if (xmsError != 0) return Error(kOtherError, xmsError);
    out[even] = word[0];
  }
  position += int32_t(count);
}

void XmsStream::Write(const void* buffer, uint32_t count) {
  if (status != 0) return;
  auto* in = static_cast<const unsigned char*>(buffer);
  uint32_t even = count & ~1u;
  if (!MoveEven(reinterpret_cast<uintptr_t>(in), even, false)) return;
  if (count & 1) {
    unsigned char word[2];
    uintptr_t at = uint32_t(position) + even;
    XmsMove(handle, at, 0, reinterpret_cast<uintptr_t>(word), 1);
    if (xmsError == 0) {
      word[0] = in[even];
      XmsMove(0, reinterpret_cast<uintptr_t>(word), handle, at, 1);
    }
    if (xmsError != 0) return Error(kOtherError, xmsError);
  }
  position += int32_t(count);
  dataSize = std::max(dataSize, position);
}

void XmsStream::Seek(int32_t pos) {
  if (status != 0) return;
  if (pos < 0) pos = 0;
  if (pos >= int32_t(sizeKb) * 1024) return Error(kOtherError, xms::kInvalidLength);
  position = pos;
}

}  // namespace tk
