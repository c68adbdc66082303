// Screen images in the planar layout of the suite's image files. Eight pixels travel
// together as the eight bytes of a 64-bit word, one byte a pixel.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/graph/graph.h"
#include "platform/graph/state.h"

namespace graph {

using namespace detail;

namespace {

constexpr int kPlanes = 4;
constexpr uint64_t kLowBits = 0x0101010101010101ULL;

// Pixel i of 8 sits in bits 8i..8i+7 (little-endian order on any machine).
uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

void Store8(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// A plane byte spread over 8 pixels: bit 7 (leftmost) to pixel 0, each pixel 0 or 1.
constexpr std::array<uint64_t, 256> MakeSpread() {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (0x80 >> i)) t[b] |= uint64_t(1) << (8 * i);
  return t;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpread();

// The reverse: bit `plane` of 8 pixels gathered into one byte, pixel 0 in bit 7. The
// multiplier moves bit 8i to bit 63 - i; no two partial products meet, so nothing carries.
uint8_t Gather(uint64_t pixels, int plane) {
  return uint8_t((((pixels >> plane) & kLowBits) * 0x8040201008040201ULL) >> 56);
}

template <int kOp>
uint64_t Combine(uint64_t screen, uint64_t image, uint64_t mask) {
  switch (kOp) {
    case kXor: return (screen ^ image) & mask;
    case kOr: return (screen | image) & mask;
    case kAnd: return screen & image & mask;
    case kNot: return ~image & mask;
    default: return image & mask;
  }
}

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void PutWord(uint8_t* p, long v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

long RowBytes(long width) { return (width - 1) / 8 + 1; }

}  // namespace

std::size_t ImageSize(int x1, int y1, int x2, int y2) {
  long w = std::labs(long(x2) - x1) + 1, h = std::labs(long(y2) - y1) + 1;
  return std::size_t(4 + kPlanes * RowBytes(w) * h + 2);
}

void GetImage(int x1, int y1, int x2, int y2, void* buf) {
  auto* out = static_cast<uint8_t*>(buf);
  const long left = ScreenX(std::min(x1, x2)), top = ScreenY(std::min(y1, y2));
  const long w = std::labs(long(x2) - x1) + 1, h = std::labs(long(y2) - y1) + 1;
  const long e = RowBytes(w);
  PutWord(out, w - 1);
  PutWord(out + 2, h - 1);
  out += 4;
  const Rect screen = ScreenRect();
  const uint8_t* frame = video::adapter().pixels();  // held: byte stores may alias anything
  const long width = video::adapter().width();
  for (long row = 0; row < h; ++row, out += kPlanes * e) {
    const long y = top + row;
    const bool rowOnScreen = y >= screen.y1 && y <= screen.y2;
    for (long j = 0; j < e; ++j) {
      const long x = left + 8 * j;
      const long count = std::min(8L, w - 8 * j);  // pixels beyond the width read as 0
      uint64_t pixels = 0;
      if (rowOnScreen && count == 8 && x >= screen.x1 && x + 7 <= screen.x2) {
        pixels = Load8(frame + y * width + x);
      } else if (rowOnScreen) {
        for (long i = 0; i < count; ++i)
          if (screen.Contains(x + i, y)) pixels |= uint64_t(frame[y * width + x + i]) << (8 * i);
      }
      for (int p = 0; p < kPlanes; ++p) out[p * e + j] = Gather(pixels, p);
    }
  }
  out[0] = out[1] = 0;
}

namespace {

// Pre: the clip lies within the screen.
template <int kOp>
void Put(long left, long top, const uint8_t* in, const Rect& clip) {
  const long w = Word(in) + 1L, h = Word(in + 2) + 1L, e = RowBytes(w);
  uint8_t* const frame = video::adapter().pixels();
  const long width = video::adapter().width();
  const uint64_t mask = kLowBits * (video::adapter().PixelMask() & 0x0F);
  // Only the rows and byte columns that reach the clip are visited.
  const long rowFrom = std::max(0L, clip.y1 - top), rowTo = std::min(h - 1, clip.y2 - top);
  const long colFrom = std::max(0L, (clip.x1 - left) / 8);
  const long colTo = std::min(e - 1, clip.x2 - left < 0 ? -1 : (clip.x2 - left) / 8);
  for (long row = rowFrom; row <= rowTo; ++row) {
    const uint8_t* p0 = in + 4 + row * kPlanes * e;
    const uint8_t *p1 = p0 + e, *p2 = p1 + e, *p3 = p2 + e;
    uint8_t* line = frame + (top + row) * width;
    for (long j = colFrom; j <= colTo; ++j) {
      const uint64_t image =
          kSpread[p0[j]] | kSpread[p1[j]] << 1 | kSpread[p2[j]] << 2 | kSpread[p3[j]] << 3;
      const long sx = left + 8 * j;
      const long count = std::min(8L, w - 8 * j);  // bits beyond the width are not shown
      if (count == 8 && sx >= clip.x1 && sx + 7 <= clip.x2) {
        Store8(line + sx, Combine<kOp>(Load8(line + sx), image, mask));
        continue;
      }
      for (long i = 0; i < count; ++i) {
        if (sx + i < clip.x1 || sx + i > clip.x2) continue;
        uint8_t& p = line[sx + i];
        p = uint8_t(Combine<kOp>(p, (image >> (8 * i)) & 0xFF, mask));
      }
    }
  }
}

}  // namespace

void PutImage(int x, int y, const void* buf, int op) {
  const Rect clip = ClipRect();
  if (clip.Empty()) return;
  const auto* in = static_cast<const uint8_t*>(buf);
  const long left = ScreenX(x), top = ScreenY(y);
  switch (op) {
    case kXor: Put<kXor>(left, top, in, clip); break;
    case kOr: Put<kOr>(left, top, in, clip); break;
    case kAnd: Put<kAnd>(left, top, in, clip); break;
    case kNot: Put<kNot>(left, top, in, clip); break;
    default: Put<kCopy>(left, top, in, clip); break;
  }
  video::adapter().Touch();
}

}  // namespace graph
