// A whole file kept in one extended-memory block, read back as a stream.
#pragma once

#include <string_view>

#include "toolkit/storage/stream.h"

namespace tk {

class XmsStream : public Stream {
 public:
  // Copies the file into a block of (size div 1024 + 1) kilobytes, so the block always has
  // at least one byte more than the data. Status 1 when the file cannot be opened or read
  // (its DOS code as detail), or with detail 4092 when there is no driver or not enough free
  // extended memory; status 5 with the driver's code when the block is refused.
  explicit XmsStream(std::string_view fileName);
  ~XmsStream() override;  // frees the block

  Str ErrorText() override;  // "Erreur XMS. " and the driver's text for status 5
  int32_t GetPos() override { return position; }
  int32_t GetSize() override { return dataSize; }
  // The driver moves whole words, so an odd count needs the byte after the range to lie in
  // the block; only the bytes asked for are transferred, on both sides.
  void Read(void* buffer, uint32_t count) override;
  // A negative position counts as 0; the end of the block and beyond fail with status 5,
  // detail A7h.
  void Seek(int32_t pos) override;
  void Truncate() override { if (status == 0) dataSize = position; }
  void Write(const void* buffer, uint32_t count) override;

  uint16_t handle = 0;  // 0 when none
  uint16_t sizeKb = 0;
  int32_t dataSize = 0;
  int32_t position = 0;

 private:
  // Moves count bytes between (handle, position) and ordinary memory.
  bool MoveEven(uintptr_t address, uint32_t count, bool toMemory);
};

}  // namespace tk
