// Test helper: a stream over a string that counts the calls it gets, to see what a
// buffered stream asks of the stream below it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "toolkit/storage/stream.h"

namespace tk {

class MemoryStream : public Stream {
 public:
  explicit MemoryStream(std::string bytes = {}) : data(std::move(bytes)) {}

  int32_t GetPos() override { return status ? -1 : pos; }
  int32_t GetSize() override { return status ? 0 : int32_t(data.size()); }
  void Read(void* buffer, uint32_t count) override {
    ++reads;
    if (status) return;
    if (failReadAfter >= 0 && reads > failReadAfter) return Error(kReadError, 30);
    uint32_t n = std::min<uint32_t>(count, uint32_t(std::max<int32_t>(0, int32_t(data.size()) - pos)));
    std::memcpy(buffer, data.data() + pos, n);
    pos += int32_t(n);
  }
  void Seek(int32_t p) override {
    ++seeks;
    if (!status) pos = std::max(p, int32_t(0));
  }
  void Truncate() override {
    if (!status) data.resize(size_t(pos));
  }
  void Write(const void* buffer, uint32_t count) override {
    ++writes;
    if (status) return;
    if (data.size() < size_t(pos) + count) data.resize(size_t(pos) + count, '\0');
    std::memcpy(data.data() + pos, buffer, count);
    pos += int32_t(count);
  }

  std::string data;
  int32_t pos = 0;
  int reads = 0, writes = 0, seeks = 0;
  int failReadAfter = -1;  // the reads after this many fail
};

}  // namespace tk
