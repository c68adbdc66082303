#include "platform/video/adapter.h"

#include <algorithm>

namespace video {
namespace {

constexpr int kBytesPerRow = 80;   // planar and CGA memory
constexpr uint32_t kCgaOddBank = 0x2000;

struct Geometry {
  int width, height;
  uint8_t pixelMask;
};

// Unknown modes answer a zero width.
Geometry GeometryOf(uint8_t mode) {
  switch (mode) {
    case kCga320: return {320, 200, 0x03};
    case kCga640: return {640, 200, 0x01};
    case kEga: return {640, 350, 0x0F};
    case kMono480: return {640, 480, 0x0F};  // four planes in memory, plane 0 shown
    case kVga: return {640, 480, 0x0F};
    case kMcga: return {320, 200, 0xFF};
    case kText: return {0, 0, 0x0F};         // no frame to draw in
    default: return {0, 0, 0};
  }
}

bool IsPlanar(uint8_t mode) { return mode == kEga || mode == kMono480 || mode == kVga; }
bool IsCga(uint8_t mode) { return mode == kCga320 || mode == kCga640; }

// The 64 colours of the EGA palette: register value bits rgbRGB, the capital (high) bits
// weigh 2/3 of full scale and the small ones 1/3.
Rgb6 EgaColour(int value) {
  auto level = [value](int high, int low) {
    return uint8_t(((value >> high) & 1) * 42 + ((value >> low) & 1) * 21);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

// The 256-colour power-on table: the 16 CGA colours, 16 greys, then nine runs of 24 hues
// going round the colour wheel (blue, magenta, red, yellow, green, cyan), three
// saturations at each of three brightnesses, then 8 black.
Rgb6 Vga256Colour(int index) {
  if (index < 16) {
    bool bright = index & 8;
    auto level = [&](int bit) { return uint8_t(((index >> bit) & 1) * 42 + (bright ? 21 : 0)); };
    Rgb6 c{level(2), level(1), level(0)};
    if (index == 6) c.g = 21;  // brown, not dark yellow
    return c;
  }
  static constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24,
                                         28, 32, 36, 40, 45, 50, 56, 63};
  if (index < 32) return {kGreys[index - 16], kGreys[index - 16], kGreys[index - 16]};
  if (index >= 248) return {};
  // Each run: the lowest component, three steps between, the highest.
  static constexpr uint8_t kRuns[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
  };
  const uint8_t* l = kRuns[(index - 32) / 24];
  int hue = (index - 32) % 24;
  int sixth = hue / 4, step = hue % 4;
  uint8_t up = l[step], down = l[4 - step], lo = l[0], hi = l[4];
  switch (sixth) {
    case 0: return {up, lo, hi};    // blue to magenta: red rises
    case 1: return {hi, lo, down};  // magenta to red: blue falls
    case 2: return {hi, up, lo};    // red to yellow: green rises
    case 3: return {down, hi, lo};  // yellow to green: red falls
    case 4: return {lo, hi, up};    // green to cyan: blue rises
    default: return {lo, down, hi}; // cyan to blue: green falls
  }
}

uint32_t ToRgb8(Rgb6 c) {
  auto eight = [](uint8_t v) { return uint32_t((v << 2) | (v >> 4)); };
  return eight(c.r) << 16 | eight(c.g) << 8 | eight(c.b);
}

}  // namespace

uint8_t DefaultPaletteRegister(int index) {
  index &= 15;
  if (index == 6) return 20;          // brown
  return uint8_t(index < 8 ? index : index + 48);  // 8..15: the bright set 56..63
}

uint8_t DefaultPaletteRegister(uint8_t mode, int index) {
  if (mode == kMono480) return (index & 15) == 0 ? 0 : 0x3F;  // black and white
  return DefaultPaletteRegister(index);
}

Rgb6 DefaultDac(int index) {
  index &= 255;
  return index < 64 ? EgaColour(index) : Rgb6{};
}

Rgb6 DefaultDac(uint8_t mode, int index) {
  return mode == kMcga ? Vga256Colour(index & 255) : DefaultDac(index);
}

Adapter::Adapter() {
  for (int i = 0; i < 16; ++i) palette_[i] = DefaultPaletteRegister(mode_, i);
  for (int i = 0; i < 256; ++i) dac_[i] = DefaultDac(mode_, i);
}

void Adapter::SetMode(uint8_t mode) {
  Geometry g = GeometryOf(mode);
  if (g.pixelMask == 0) return;  // the BIOS ignores modes it does not have
  mode_ = mode;
  width_ = g.width;
  height_ = g.height;
  pixels_.assign(std::size_t(width_) * height_, 0);
  for (int i = 0; i < 16; ++i) palette_[i] = DefaultPaletteRegister(mode, i);
  for (int i = 0; i < 256; ++i) dac_[i] = DefaultDac(mode, i);
  Touch();
}

uint8_t Adapter::PixelMask() const { return GeometryOf(mode_).pixelMask; }

void Adapter::WritePlanar(uint32_t offset, uint8_t byte, uint8_t mapMask) {
  mapMask &= 0x0F;
  if (!IsPlanar(mode_) || offset >= uint32_t(kBytesPerRow * height_) || mapMask == 0) return;
  uint8_t* p = &pixels_[std::size_t(offset) * 8];  // 80 bytes of 8 pixels make one row
  uint8_t keep = uint8_t(~mapMask);
  for (int i = 0; i < 8; ++i) {
    bool set = byte & (0x80 >> i);
    p[i] = uint8_t((p[i] & keep) | (set ? mapMask : 0));
  }
  Touch();
}

uint8_t Adapter::ReadPlane(uint32_t offset, int plane) const {
  if (!IsPlanar(mode_) || offset >= uint32_t(kBytesPerRow * height_) || plane < 0 || plane > 3)
    return 0;
  const uint8_t* p = &pixels_[std::size_t(offset) * 8];
  uint8_t byte = 0;
  for (int i = 0; i < 8; ++i)
    if (p[i] & (1 << plane)) byte |= uint8_t(0x80 >> i);
  return byte;
}

// Index in the frame of the first pixel of a CGA byte, or -1 in the gap after each bank.
static long CgaIndex(uint32_t offset, int width, int bitsPerPixel) {
  uint32_t bank = offset >= kCgaOddBank ? 1 : 0;
  uint32_t inBank = offset - bank * kCgaOddBank;
  uint32_t row = (inBank / kBytesPerRow) * 2 + bank;
  if (offset >= 2 * kCgaOddBank || row >= 200) return -1;
  return long(row) * width + long(inBank % kBytesPerRow) * (8 / bitsPerPixel);
}

void Adapter::WriteLinear(uint32_t offset, uint8_t byte) {
  if (mode_ == kMcga) {
    if (offset >= pixels_.size()) return;
    pixels_[offset] = byte;
  } else if (IsCga(mode_)) {
    int bits = mode_ == kCga320 ? 2 : 1;
    long at = CgaIndex(offset, width_, bits);
    if (at < 0) return;
    uint8_t* p = &pixels_[at];
    uint8_t mask = uint8_t((1 << bits) - 1);
    for (int i = 0, n = 8 / bits; i < n; ++i) p[i] = (byte >> (8 - bits * (i + 1))) & mask;
  } else {
    return;
  }
  Touch();
}

uint8_t Adapter::ReadLinear(uint32_t offset) const {
  if (mode_ == kMcga) return offset < pixels_.size() ? pixels_[offset] : 0;
  if (!IsCga(mode_)) return 0;
  int bits = mode_ == kCga320 ? 2 : 1;
  long at = CgaIndex(offset, width_, bits);
  if (at < 0) return 0;
  const uint8_t* p = &pixels_[at];
  uint8_t byte = 0;
  for (int i = 0, n = 8 / bits; i < n; ++i) byte = uint8_t(byte << bits | p[i]);
  return byte;
}

void Adapter::SetPaletteRegister(int index, uint8_t value) {
  palette_[index & 15] = value & 0x3F;  // six bits: the EGA colour or a DAC entry 0..63
  Touch();
}

void Adapter::SetDac(int index, Rgb6 rgb) {
  dac_[index & 255] = {uint8_t(rgb.r & 63), uint8_t(rgb.g & 63), uint8_t(rgb.b & 63)};
  Touch();
}

uint32_t Adapter::ToRgb(uint8_t index) const {
  switch (mode_) {
    case kCga320: {
      // Palette 1 in high intensity, the BIOS's choice at mode set.
      static constexpr uint32_t kColours[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
      return kColours[index & 3];
    }
    case kCga640: return (index & 1) ? 0xFFFFFF : 0x000000;
    case kMcga: return ToRgb8(dac_[index]);
    case kMono480: return ToRgb8(dac_[palette_[index & 1]]);  // only plane 0 is shown
    default: return ToRgb8(dac_[palette_[index & 15]]);
  }
}

Adapter& adapter() {
  static Adapter a;
  return a;
}

}  // namespace video
