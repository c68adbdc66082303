// One rectangular screen image in the graphics library's image layout, taken from the
// screen or read from an XGF file, and drawn back opaque (any put mode) or transparent.
//
// Block layout (image and mask alike): word W - 1, word H - 1, then per row the four plane
// rows of E = (W - 1) / 8 + 1 bytes, planes 0..3, then two bytes: 4 x H x E + 6 bytes.
// An XGF file is such blocks back to back from offset 0, numbered from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolkit/system/memory.h"

namespace tk {

enum PictureStatus : uint16_t {
  kPictureNoMemory = 3000,
  kPictureNoFile = 3001,   // the file cannot be opened
  kPictureNoBlock = 3002,  // no complete block with that number
};

// Put modes of Draw: those of the graphics library (0 copy, 1 xor, 2 or, 3 and, 4 not),
// and above them transparent: white (colour 15) lets the background show.
inline constexpr int kTransparentPut = 5;

class Picture {
 public:
  Picture() = default;  // empty: no size, no image
  // InitGrab: the screen rectangle of w x h pixels at (x, y), viewport-relative.
  Picture(int x, int y, int w, int h);
  // InitFile: block `index` of the XGF file (its whole name, code page 437).
  // On 3001 and 3002 the picture stays empty (no size).
  Picture(std::string_view fileName, int index);
  // Done: releases the image and the mask with their size.
  virtual ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Pictures owned by views live in the allocation service: a failed `new` gives nullptr.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block, std::size_t size) noexcept;
  static Owned<Picture> InitGrab(int x, int y, int w, int h) {
    return MakeOwned<Picture>(x, y, w, h);
  }
  static Owned<Picture> InitFile(std::string_view fileName, int index) {
    return MakeOwned<Picture>(fileName, index);
  }

  // Takes the rectangle into the image: the block is reused when the size is the same,
  // replaced otherwise; the mask is dropped in both cases. A width or height below 1
  // leaves the picture empty.
  void Grab(int x, int y, int w, int h);
  // Top-left corner at (x, y) in the current viewport. An empty picture draws nothing;
  // a put mode below 0 is taken as copy.
  void Draw(int x, int y, int putMode);

  int width = 0;   // W in pixels, 0 when empty
  int height = 0;  // H in pixels, 0 when empty
  uint32_t size = 0;  // bytes of the image block and of the mask
  uint8_t* image = nullptr;
  uint8_t* mask = nullptr;  // made on the first transparent Draw, dropped by Grab
  uint16_t status = 0;

 private:
  void Load(std::string_view fileName, int index);
  void ReleaseImage();
  void ReleaseMask();
  bool MakeMask();
  void DrawTransparentPixels(int x, int y) const;
};

}  // namespace tk
