#include "toolkit/images/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

constexpr int kPlanes = 4;
constexpr uint8_t kWhite = 15;
constexpr uint32_t kSizeWords = 4;

uint32_t Word(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); }

// Bytes of one plane row.
uint32_t RowBytes(uint32_t width) { return (width - 1) / 8 + 1; }

uint32_t BlockLength(uint32_t width, uint32_t height) {
  return height * RowBytes(width) * kPlanes + kSizeWords + 2;
}

// Reads exactly count bytes at pos; false on any failure or a short read.
bool ReadAt(dos::Handle h, int32_t pos, void* buffer, uint32_t count) {
  int32_t at = 0;
  uint32_t done = 0;
  return dos::Seek(h, pos, dos::Origin::Start, at) == dos::kOk &&
         dos::Read(h, buffer, count, done) == dos::kOk && done == count;
}

}  // namespace

void* Picture::operator new(std::size_t size) noexcept { return AllocBlock(size); }
void Picture::operator delete(void* block, std::size_t size) noexcept { FreeBlock(block, size); }

Picture::Picture(int x, int y, int w, int h) { Grab(x, y, w, h); }

// The whole name is used, as by the file streams: a program directory on Linux easily
// passes the PC's 79 characters, and a cut name would name another file.
Picture::Picture(std::string_view fileName, int index) { Load(fileName, index); }

Picture::~Picture() {
  ReleaseMask();
  ReleaseImage();
}

void Picture::ReleaseImage() {
  FreeBlock(image, size);
  image = nullptr;
}

void Picture::ReleaseMask() {
  FreeBlock(mask, size);
  mask = nullptr;
}

void Picture::Load(std::string_view fileName, int index) {
  dos::Handle h = 0;
  if (dos::Open(fileName, dos::Access::Read, h) != dos::kOk) {
    status = kPictureNoFile;
    return;
  }
  int32_t fileSize = 0;
  bool found = index >= 1 && dos::FileSize(h, fileSize) == dos::kOk;
  // Walk the blocks: each one's two size words give its length and so the next offset.
  int64_t offset = 0;
  for (int n = 1; found; ++n) {
    uint8_t words[kSizeWords];
    if (fileSize - offset < int64_t(kSizeWords) || !ReadAt(h, int32_t(offset), words, kSizeWords)) {
      found = false;
      break;
    }
    const uint32_t w = Word(words) + 1, ht = Word(words + 2) + 1;
    const uint32_t length = BlockLength(w, ht);
    if (offset + length > fileSize) {
      found = false;
      break;
    }
    if (n == index) {
      image = static_cast<uint8_t*>(AllocBlock(length));
      if (!image) {
        status = kPictureNoMemory;
      } else if (!ReadAt(h, int32_t(offset), image, length)) {
        FreeBlock(image, length);
        image = nullptr;
        found = false;
      } else {
        width = int(w);
        height = int(ht);
        size = length;
      }
      break;
    }
    offset += length;
  }
  if (!found) status = kPictureNoBlock;
  dos::Close(h);
}

void Picture::Grab(int x, int y, int w, int h) {
  ReleaseMask();
  if (w < 1 || h < 1) {
    ReleaseImage();
    width = height = 0;
    size = 0;
    return;
  }
  if (w != width || h != height || !image) {
    ReleaseImage();
    width = w;
    height = h;
    size = uint32_t(graph::ImageSize(x, y, x + w - 1, y + h - 1));
    image = static_cast<uint8_t*>(AllocBlock(size));
  }
  if (!image) {
    size = 0;
    status = kPictureNoMemory;
    return;
  }
  graph::GetImage(x, y, x + width - 1, y + height - 1, image);
}

// Mask pixels are 15 where the image is not white and 0 where it is: or-ing the mask and
// then and-ing the image leaves the image's colours there and the background elsewhere.
bool Picture::MakeMask() {
  mask = static_cast<uint8_t*>(AllocBlock(size));
  if (!mask) return false;
  std::memcpy(mask, image, size);
  const uint32_t e = RowBytes(uint32_t(width));
  for (uint32_t row = 0; row < uint32_t(height); ++row) {
    uint8_t* planes = mask + kSizeWords + row * kPlanes * e;
    for (uint32_t j = 0; j < e; ++j) {
      const uint8_t v = uint8_t(~(planes[j] & planes[e + j] & planes[2 * e + j] & planes[3 * e + j]));
      for (int p = 0; p < kPlanes; ++p) planes[p * e + j] = v;
    }
  }
  return true;
}

// Without memory for a mask the same result is reached pixel by pixel.
void Picture::DrawTransparentPixels(int x, int y) const {
  const uint32_t e = RowBytes(uint32_t(width));
  for (int row = 0; row < height; ++row) {
    const uint8_t* planes = image + kSizeWords + uint32_t(row) * kPlanes * e;
    for (int i = 0; i < width; ++i) {
      const uint8_t bit = uint8_t(0x80 >> (i % 8));
      int colour = 0;
      for (int p = 0; p < kPlanes; ++p)
        if (planes[p * e + uint32_t(i) / 8] & bit) colour |= 1 << p;
      if (colour != kWhite) graph::PutPixel(x + i, y + row, colour);
    }
  }
}

void Picture::Draw(int x, int y, int putMode) {
  if (!image) return;
  if (putMode < kTransparentPut) {
    graph::PutImage(x, y, image, std::max(putMode, int(graph::kCopy)));
    return;
  }
  if (!mask && !MakeMask()) {
    DrawTransparentPixels(x, y);
    return;
  }
  graph::PutImage(x, y, mask, graph::kOr);
  graph::PutImage(x, y, image, graph::kAnd);
}

}  // namespace tk
