// A disk file through the operating system's file handles.
#pragma once

#include <string_view>

#include "toolkit/storage/stream.h"

namespace tk {

class DosStream : public Stream {
 public:
  // Open or create function and access code in one word, as DOS takes them.
  enum : uint16_t {
    kOpenRead = 0x3D00,
    kOpenWrite = 0x3D01,
    kOpenReadWrite = 0x3D02,
    kCreate = 0x3C00,  // create, or empty an existing file
  };

  // Status 1 with the DOS error code as detail when the file cannot be opened.
  DosStream(std::string_view fileName, uint16_t mode);
  ~DosStream() override;  // closes the file

  Str ErrorText() override;  // the status text, then the DOS text of errorInfo
  int32_t GetPos() override;   // -1 once failed
  int32_t GetSize() override;  // 0 once failed
  void Read(void* buffer, uint32_t count) override;  // fewer bytes at the end is no failure
  void Seek(int32_t pos) override;  // a negative position counts as 0
  void Truncate() override;         // cuts the file at the position
  void Write(const void* buffer, uint32_t count) override;  // an incomplete write fails

  uint16_t handle = 0;  // 0 when the file is not open
  Str dirPart;          // the full name's directory, name and extension
  Str namePart;
  Str extPart;
};

// The French text of a DOS error code; empty for 14 and codes above 31.
Str DosErrorText(uint16_t code);

}  // namespace tk
