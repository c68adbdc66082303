#include "platform/host/sdl/frame_composer.h"

#include <algorithm>
#include <cstring>

#include "platform/colours/colour_map.h"
#include "platform/input/mouse.h"
#include "platform/video/adapter.h"

namespace host::sdl {

namespace {
// Rows of the frame that changed, with the columns they changed in.
struct Band {
  int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
};
constexpr size_t kMaxBands = 16;  // beyond that, one rectangle around them all

std::vector<Band> ChangedBands(const uint8_t* now, const uint8_t* before, int w, int h) {
  std::vector<Band> bands;
  for (int y = 0; y < h; ++y) {
    const uint8_t *a = now + size_t(y) * size_t(w), *b = before + size_t(y) * size_t(w);
    if (std::memcmp(a, b, size_t(w)) == 0) continue;
    int x0 = 0, x1 = w;
    while (a[x0] == b[x0]) ++x0;
    while (a[x1 - 1] == b[x1 - 1]) --x1;
    if (!bands.empty() && bands.back().y1 == y) {
      Band& last = bands.back();
      last.x0 = std::min(last.x0, x0), last.x1 = std::max(last.x1, x1), last.y1 = y + 1;
    } else {
      bands.push_back({x0, y, x1, y + 1});
    }
  }
  if (bands.size() > kMaxBands) {
    Band all = bands.front();
    for (const Band& b : bands)
      all = {std::min(all.x0, b.x0), all.y0, std::max(all.x1, b.x1), b.y1};
    bands.assign(1, all);
  }
  return bands;
}

void Fill(const Target& target, const Area& r, uint32_t pixel) {
  for (int y = r.y; y < r.y + r.h; ++y)
    std::fill_n(target.pixels + size_t(y) * target.pitch + size_t(r.x), size_t(r.w), pixel);
}

// The pointer as the driver draws it over the frame: screen mask AND, then cursor mask
// XOR, on the pixel's colour bits.
void DrawPointer(std::vector<uint8_t>& frame, int fw, int fh) {
  const auto& a = video::adapter();
  const auto& mouse = input::mouse();
  const auto& shape = mouse.shape();
  const int px = mouse.status().x - shape.hotX, py = mouse.status().y - shape.hotY;
  const uint8_t bits = a.PixelMask();
  for (int r = 0; r < 16; ++r) {
    if (py + r < 0 || py + r >= fh) continue;
    uint8_t* row = frame.data() + size_t(py + r) * size_t(fw);
    for (int k = 0; k < 16; ++k) {
      const int x = px + k;
      if (x < 0 || x >= fw) continue;
      const uint16_t bit = uint16_t(0x8000u >> k);
      uint8_t index = (shape.screenMask[r] & bit) ? row[x] : 0;
      if (shape.cursorMask[r] & bit) index ^= bits;
      row[x] = index;
    }
  }
}
}  // namespace

void FrameComposer::Compose(const Target& target, const MapRgb& map,
                            std::vector<Area>& changed) {
  const auto& a = video::adapter();
  uint32_t* pixels = target.pixels;
  const size_t pitch = target.pitch;
  const uint32_t black = map(0);
  const Area area = PictureArea(target.w, target.h);
  const int fw = a.width(), fh = a.height();
  const bool graphics = a.graphics() && fw > 0 && fh > 0;

  bool all = repaintAll_ || target.w != shownW_ || target.h != shownH_ ||
             graphics != shownGraphics_;
  if (!graphics) {
    if (!all) return;
    Fill(target, {0, 0, target.w, target.h}, black);
  } else {
    visible_.assign(a.pixels(), a.pixels() + size_t(fw) * size_t(fh));
    if (input::mouse().Visible()) DrawPointer(visible_, fw, fh);
    uint32_t colour[256];
    for (int i = 0; i < 256; ++i) {
      uint32_t rgb = colours::Presented(a.ToRgb(uint8_t(i)));
      colour[i] = map(rgb);
    }
    if (!scaler_.Matches(fw, fh, area.w, area.h)) {
      scaler_.Configure(fw, fh, area.w, area.h);
      all = true;
    }
    all = all || shown_.size() != visible_.size() ||
          std::memcmp(colour, shownColours_, sizeof colour) != 0;
    std::memcpy(shownColours_, colour, sizeof colour);

    rowPixels_.resize(size_t(fw));
    const Scaler::RowSource rows = [&](int y) {
      const uint8_t* src = visible_.data() + size_t(y) * size_t(fw);
      for (int x = 0; x < fw; ++x) rowPixels_[size_t(x)] = colour[src[x]];
      return rowPixels_.data();
    };
    uint32_t* picture = pixels + size_t(area.y) * pitch + size_t(area.x);
    if (all) {
      const Area bars[] = {{0, 0, target.w, area.y},
                           {0, area.y + area.h, target.w, target.h - area.y - area.h},
                           {0, area.y, area.x, area.h},
                           {area.x + area.w, area.y, target.w - area.x - area.w, area.h}};
      for (const Area& bar : bars)
        if (bar.w > 0 && bar.h > 0) Fill(target, bar, black);
      scaler_.Draw(rows, picture, pitch, {0, 0, area.w, area.h});
    } else {
      for (const Band& b : ChangedBands(visible_.data(), shown_.data(), fw, fh)) {
        const Area r = scaler_.Affected(b.x0, b.y0, b.x1, b.y1);
        if (r.empty()) continue;
        scaler_.Draw(rows, picture, pitch, r);
        changed.push_back({area.x + r.x, area.y + r.y, r.w, r.h});
      }
    }
    shown_.swap(visible_);
  }
  if (all) changed.assign(1, {0, 0, target.w, target.h});
  shownW_ = target.w, shownH_ = target.h;
  shownGraphics_ = graphics;
  repaintAll_ = false;
}

}  // namespace host::sdl
