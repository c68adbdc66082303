// Showing the frame at any size: the picture keeps 4:3 and each picture pixel is the
// area-weighted mean of the frame pixels it covers (the same as enlarging by a whole factor
// and reducing by averaging). A frame pixel then keeps its full colour wherever it covers a
// picture pixel entirely, and only the edges between two frame pixels are mixed: 8x8 text
// stays crisp and one-pixel lines keep an even weight at every factor.
// Pixels are 32-bit with four 8-bit channels, in any order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace host::sdl {

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Area&, const Area&) = default;
  bool empty() const { return w <= 0 || h <= 0; }
};

// The largest 4:3 rectangle inside a surface, centred (black bars around it).
Area PictureArea(int surfaceWidth, int surfaceHeight);

// Picture pixel -> frame pixel whose share of it is the largest (the one under its centre),
// and back: the first picture pixel that maps to a frame pixel. Picture >= frame: every
// frame pixel has one.
int PictureToFrame(int p, int picture, int frame);
int FrameToPicture(int f, int frame, int picture);

// One axis of the filter, for a frame length shown as a picture length.
class FilterAxis {
 public:
  void Build(int frame, int picture);
  int frame() const { return frame_; }
  int picture() const { return picture_; }
  int first(int p) const { return first_[size_t(p)]; }
  int count(int p) const { return count_[size_t(p)]; }
  // Shares in 1/256, summing to 256, of the frame pixels first(p) .. first(p) + count(p) - 1.
  const uint16_t* weights(int p) const { return weights_.data() + offset_[size_t(p)]; }
  int maxCount() const { return maxCount_; }
  // With at most two frame pixels to each picture pixel, the axis in order as runs of
  // picture pixels wholly inside one frame pixel and single pixels mixing two.
  struct Run {
    uint16_t p, length, f, share;  // share 256: a whole run of frame pixel f
  };
  const std::vector<Run>& runs() const { return runs_; }
  // The picture pixels [*p0, *p1) that frame pixels [f0, f1) contribute to.
  void Affected(int f0, int f1, int* p0, int* p1) const;

 private:
  int frame_ = 0, picture_ = 0, maxCount_ = 1;
  std::vector<uint16_t> first_, count_;
  std::vector<Run> runs_;
  std::vector<uint32_t> offset_;
  std::vector<uint16_t> weights_;
  std::vector<int> firstPicture_, endPicture_;  // per frame pixel
};

// The filter for one frame size and one picture size; the tables are made once per size.
class Scaler {
 public:
  // Frame row y as fw 32-bit pixels.
  using RowSource = std::function<const uint32_t*(int y)>;

  void Configure(int frameW, int frameH, int pictureW, int pictureH);
  bool Matches(int frameW, int frameH, int pictureW, int pictureH) const {
    return x_.frame() == frameW && y_.frame() == frameH && x_.picture() == pictureW &&
           y_.picture() == pictureH;
  }
  // Writes the picture pixels [r.x, r.x + r.w) x [r.y, r.y + r.h) (picture coordinates) to
  // `out`, the picture's pixel (0, 0), rows `pitch` pixels apart.
  void Draw(const RowSource& rows, uint32_t* out, size_t pitch, const Area& r);
  // The picture rectangle that a change of frame pixels [x0, x1) x [y0, y1) repaints.
  Area Affected(int x0, int y0, int x1, int y1) const;

 private:
  // Frame rows scaled across, kept while the next picture rows still need them.
  struct Row {
    int y = -1, p0 = 0, p1 = 0;
    bool repeat = false;             // the frame row above is the same
    std::vector<uint32_t> pixels;    // picture pixels [p0, p1) hold the row
    std::vector<uint32_t> source;    // the frame row
  };
  const Row& Scaled(const RowSource& rows, int y, int p0, int p1);

  FilterAxis x_, y_;
  std::vector<Row> rows_;
};

// The filter applied to a whole image (0xRRGGBB or any 4x8-bit pixels): what the window
// shows of a frame whose colours these are.
std::vector<uint32_t> ScaleImage(const std::vector<uint32_t>& image, int w, int h, int outW,
                                 int outH);

}  // namespace host::sdl
