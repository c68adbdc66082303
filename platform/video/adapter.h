// The display adapter: video memory, mode, 16 palette registers and the 256-entry colour
// table (DAC). Everything drawn ends up here; the host shows it.
#pragma once

#include <cstdint>
#include <vector>

namespace video {

// BIOS video modes the suite knows.
enum Mode : uint8_t {
  kText = 0x03,     // text mode: what the screen is when graphics are closed
  kCga320 = 0x04,   // 320x200, 4 colours, 2 bits a pixel, interleaved rows at B800h
  kCga640 = 0x06,   // 640x200, 2 colours, 1 bit a pixel, interleaved rows at B800h
  kEga = 0x10,      // 640x350, 16 colours, 4 planes
  kMono480 = 0x11,  // 640x480, 2 colours, 1 plane
  kVga = 0x12,      // 640x480, 16 colours, 4 planes
  kMcga = 0x13,     // 320x200, 256 colours, a byte a pixel
};

struct Rgb6 {  // a DAC entry, each component 0..63
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

class Adapter {
 public:
  Adapter();

  // Sets the mode, clears video memory and loads the power-on palette registers and DAC.
  // A mode not listed above is ignored, as the BIOS does.
  void SetMode(uint8_t mode);
  uint8_t mode() const { return mode_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool graphics() const { return mode_ != kText; }
  // The bits a frame pixel holds in this mode: 3 and 1 for CGA, 15 for the planar modes
  // (mode 11h keeps four planes in memory and shows plane 0), 255 for 13h.
  uint8_t PixelMask() const;

  // The frame as colour indices, one byte a pixel, row by row (width x height).
  const uint8_t* pixels() const { return pixels_.data(); }
  uint8_t* pixels() { return pixels_.data(); }
  uint8_t Pixel(int x, int y) const { return pixels_[y * width_ + x]; }
  void SetPixel(int x, int y, uint8_t c) { pixels_[y * width_ + x] = c; Touch(); }

  // Planar memory of modes 10h, 11h, 12h: byte `offset` covers pixels 8*(offset % 80) ..
  // +7 of row offset / 80, bit 7 leftmost. Each plane enabled in `mapMask` (sequencer map
  // mask, bit p = plane p) takes the byte; the other planes keep theirs.
  void WritePlanar(uint32_t offset, uint8_t byte, uint8_t mapMask);
  uint8_t ReadPlane(uint32_t offset, int plane) const;

  // Linear memory: mode 13h at A000h (one byte a pixel), CGA modes at B800h (even rows at
  // 0, odd rows at 2000h, 80 bytes a row, leftmost pixel in the high bits).
  void WriteLinear(uint32_t offset, uint8_t byte);
  uint8_t ReadLinear(uint32_t offset) const;

  // Palette registers (attribute controller): index 0..15 -> DAC entry 0..63.
  void SetPaletteRegister(int index, uint8_t value);
  uint8_t PaletteRegister(int index) const { return palette_[index & 15]; }
  void SetDac(int index, Rgb6 rgb);
  Rgb6 Dac(int index) const { return dac_[index & 255]; }

  // 0xRRGGBB of a colour index as the monitor shows it in the current mode.
  uint32_t ToRgb(uint8_t index) const;

  // Grows whenever anything visible changes, so a host knows when to present.
  uint64_t generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  uint8_t mode_ = kText;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint8_t palette_[16];
  Rgb6 dac_[256];
  uint64_t generation_ = 0;
};

// The one adapter of the machine.
Adapter& adapter();

// Power-on values, for tests. Without a mode: those of the 16-colour modes (palette
// registers 0 1 2 3 4 5 20 7 56..63; the 64 EGA colours in DAC 0..63, black above).
// Mode 11h shows black and white; mode 13h has the 256-colour table.
uint8_t DefaultPaletteRegister(int index);
Rgb6 DefaultDac(int index);
uint8_t DefaultPaletteRegister(uint8_t mode, int index);
Rgb6 DefaultDac(uint8_t mode, int index);

}  // namespace video
