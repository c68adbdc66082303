/*
 * Scales a frame to a picture by area: each picture pixel is the average of the frame pixels it
 * covers, weighted by the part covered. FilterAxis works out the weights for one direction, and
 * Scaler uses one for columns and one for rows. Configure must run before Draw, because it builds
 * those tables and the small ring of scaled rows. Draw then scales the frame rows that each
 * picture line needs across, through Scaled, and mixes them down the picture.
 */
#include "platform/host/sdl/scaler.h"

#include <algorithm>
#include <cstring>

namespace host::sdl {

// Finds the largest 4:3 area and centres it: 1920 x 1080 gives 1440 x 1080 at x = 240. The
// products are 64-bit so that large sizes do not overflow.
Area PictureArea(int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  int pw = w, ph = h;
  if (int64_t(w) * 3 <= int64_t(h) * 4)
    ph = int(int64_t(w) * 3 / 4);
  else
    pw = int(int64_t(h) * 4 / 3);
  return {(w - pw) / 2, (h - ph) / 2, std::max(pw, 1), std::max(ph, 1)};
}

// Maps the centre of the picture pixel, hence 2p + 1 over 2 * picture. From 640 to 320, p = 3
// gives 7 * 320 / 1280 = 1.
int PictureToFrame(int p, int picture, int frame) {
  if (picture <= 0 || frame <= 0) return 0;
  int f = int((int64_t(2) * p + 1) * frame / (int64_t(2) * picture));
  return std::clamp(f, 0, frame - 1);
}

int FrameToPicture(int f, int frame, int picture) {
  // The least p with (2p + 1) * frame >= 2 f picture.
  int64_t num = int64_t(2) * f * picture - frame, den = int64_t(2) * frame;
  // Rounds up, to find the first picture pixel that PictureToFrame sends to f: for f = 1, frame
  // 320 and picture 640, (960 + 639) / 640 = 2.
  int64_t p = num <= 0 ? 0 : (num + den - 1) / den;
  return int(std::min<int64_t>(p, picture - 1));
}

void FilterAxis::Build(int frame, int picture) {
  frame_ = frame, picture_ = picture, maxCount_ = 1;
  first_.assign(size_t(picture), 0);
  count_.assign(size_t(picture), 0);
  offset_.assign(size_t(picture), 0);
  weights_.clear();
  firstPicture_.assign(size_t(frame), picture);
  endPicture_.assign(size_t(frame), 0);
  // Frame pixel s spans [s P, (s + 1) P), picture pixel p spans [p F, (p + 1) F).
  const int64_t F = frame, P = picture;
  // With frame 2 and picture 3, pixel 0 takes frame pixel 0 whole, pixel 1 takes 128 of each, and
  // pixel 2 takes frame pixel 1 whole.
  for (int p = 0; p < picture; ++p) {
    const int64_t lo = p * F, hi = lo + F;
    int s0 = int(lo / P), s1 = int((hi - 1) / P);
    offset_[size_t(p)] = uint32_t(weights_.size());
    // Cumulative rounding: the shares sum to exactly 256 and none is negative.
    int64_t covered = 0;
    int done = 0, firstTap = -1, n = 0;
    for (int s = s0; s <= s1; ++s) {
      covered += std::min(hi, (s + 1) * P) - std::max(lo, s * P);
      const int upTo = int((covered * 256 + F / 2) / F), w = upTo - done;
      done = upTo;
      // A zero share in the middle is kept, because the taps must be consecutive from first_.
      if (w == 0 && (firstTap < 0 || s == s1)) continue;  // no share at either end
      if (firstTap < 0) firstTap = s;
      weights_.push_back(uint16_t(w));
      ++n;
      firstPicture_[size_t(s)] = std::min(firstPicture_[size_t(s)], p);
      endPicture_[size_t(s)] = std::max(endPicture_[size_t(s)], p + 1);
    }
    first_[size_t(p)] = uint16_t(firstTap);
    count_[size_t(p)] = uint16_t(n);
    maxCount_ = std::max(maxCount_, n);
  }
  runs_.clear();
  // Runs describe at most two taps; with more, the list stays empty and Scaled uses the weights.
  if (maxCount_ > 2) return;
  for (int p = 0; p < picture; ++p) {
    const uint16_t f = first_[size_t(p)];
    // A blended pixel has a run to itself, while neighbours copied from one frame pixel share a
    // run, which is filled with one colour.
    if (count_[size_t(p)] == 2) {
      runs_.push_back({uint16_t(p), 1, f, weights(p)[0]});
    } else if (!runs_.empty() && runs_.back().share == 256 && runs_.back().f == f) {
      ++runs_.back().length;
    } else {
      runs_.push_back({uint16_t(p), 1, f, 256});
    }
  }
}

// Both ranges exclude their end. In the 2 to 3 example, frame pixel 1 gives picture pixels 1 to 3,
// the blended one included.
void FilterAxis::Affected(int f0, int f1, int* p0, int* p1) const {
  *p0 = picture_, *p1 = 0;
  for (int f = std::max(f0, 0); f < std::min(f1, frame_); ++f) {
    *p0 = std::min(*p0, firstPicture_[size_t(f)]);
    *p1 = std::max(*p1, endPicture_[size_t(f)]);
  }
  if (*p1 < *p0) *p0 = *p1 = 0;
}

namespace {

// a * w + b * (256 - w) in each 8-bit channel, rounded: exactly a when b is a.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  // Two channels are handled at once in 16-bit lanes. The largest sum is 255 * 256 + 128 = 65408,
  // so nothing carries into the next lane.
  const uint32_t v = 256 - w;
  const uint32_t lo = (((a & 0xFF00FFu) * w + (b & 0xFF00FFu) * v + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t hi = (((a >> 8) & 0xFF00FFu) * w + ((b >> 8) & 0xFF00FFu) * v + 0x800080u) &
                      0xFF00FF00u;
  return lo | hi;
}

// The weighted sum of n pixels at(0) .. at(n - 1), weights summing to 256.
template <class At>
inline uint32_t Weighted(At at, const uint16_t* w, int n) {
  uint32_t lo = 0x800080u, hi = 0x800080u;
  for (int k = 0; k < n; ++k) {
    const uint32_t c = at(k);
    lo += (c & 0xFF00FFu) * w[k];
    hi += ((c >> 8) & 0xFF00FFu) * w[k];
  }
  return ((lo >> 8) & 0xFF00FFu) | (hi & 0xFF00FF00u);
}

}  // namespace

void Scaler::Configure(int frameW, int frameH, int pictureW, int pictureH) {
  x_.Build(frameW, pictureW);
  y_.Build(frameH, pictureH);
  // One slot for each row that a picture line can need: consecutive rows fall in different slots,
  // so scaling one does not overwrite another still in use.
  rows_.assign(size_t(y_.maxCount()), Row{});
  for (Row& r : rows_) {
    r.pixels.resize(size_t(pictureW));
    r.source.resize(size_t(frameW));
  }
}

const Scaler::Row& Scaler::Scaled(const RowSource& rows, int y, int p0, int p1) {
  Row& r = rows_[size_t(y) % rows_.size()];
  if (r.y == y && r.p0 <= p0 && r.p1 >= p1) return r;
  r.y = y, r.p0 = p0, r.p1 = p1;
  const uint32_t* src = rows(y);
  uint32_t* out = r.pixels.data();
  // Screens repeat rows (backgrounds, boxes): a row as the one above is scaled already.
  r.repeat = false;
  if (rows_.size() > 1) {
    const Row& above = rows_[size_t(y + int(rows_.size()) - 1) % rows_.size()];
    const size_t bytes = size_t(x_.frame()) * sizeof(uint32_t);
    // The row above must still be in its slot and scaled over at least the same columns, or its
    // pixels could not be copied.
    r.repeat = y > 0 && above.y == y - 1 && above.p0 <= p0 && above.p1 >= p1 &&
               std::memcmp(above.source.data(), src, bytes) == 0;
    if (r.repeat)
      std::memcpy(out + p0, above.pixels.data() + p0, size_t(p1 - p0) * sizeof(uint32_t));
    std::memcpy(r.source.data(), src, bytes);
    if (r.repeat) return r;
  }
  if (x_.maxCount() <= 2) {
    const auto& runs = x_.runs();
    // Finds the first run that starts after p0, then steps back to the one that holds p0, which
    // may have begun earlier.
    auto run = std::upper_bound(runs.begin(), runs.end(), p0,
                                [](int p, const FilterAxis::Run& r) { return p < r.p; });
    if (run != runs.begin()) --run;
    for (; run != runs.end() && run->p < p1; ++run) {
      if (run->share == 256) {
        const int from = std::max<int>(run->p, p0), to = std::min<int>(run->p + run->length, p1);
        const uint32_t c = src[run->f];
        for (int p = from; p < to; ++p) out[p] = c;
      } else {
        out[run->p] = Mix(src[run->f], src[run->f + 1], run->share);
      }
    }
  } else {
    for (int p = p0; p < p1; ++p) {
      const uint32_t* s = src + x_.first(p);
      out[p] = Weighted([s](int k) { return s[k]; }, x_.weights(p), x_.count(p));
    }
  }
  return r;
}

void Scaler::Draw(const RowSource& rows, uint32_t* out, size_t pitch, const Area& r) {
  // Only this area of `out` is written; pitch counts pixels, not bytes.
  const int p0 = r.x, p1 = r.x + r.w;
  if (r.empty()) return;
  for (Row& row : rows_) row.y = -1;  // the frame may have changed since the last call
  std::vector<const uint32_t*> taps(size_t(y_.maxCount()));
  for (int py = r.y; py < r.y + r.h; ++py) {
    uint32_t* dst = out + size_t(py) * pitch;
    const int first = y_.first(py), n = y_.count(py);
    const uint16_t* w = y_.weights(py);
    bool same = true;  // rows alike mix to themselves
    for (int k = 0; k < n; ++k) {
      const Row& row = Scaled(rows, first + k, p0, p1);
      taps[size_t(k)] = row.pixels.data();
      // Each row after the first must repeat the one before it, so all of them equal the first,
      // which is then copied.
      same = same && (k == 0 || row.repeat);
    }
    if (n == 1 || same) {
      std::memcpy(dst + p0, taps[0] + p0, size_t(p1 - p0) * sizeof(uint32_t));
    } else if (n == 2) {
      // Channel by channel, so that the compiler can do many at once.
      const auto* a = reinterpret_cast<const uint8_t*>(taps[0] + p0);
      const auto* b = reinterpret_cast<const uint8_t*>(taps[1] + p0);
      auto* d = reinterpret_cast<uint8_t*>(dst + p0);
      // The weights add up to 256, so each product is at most 255 * 256 = 65280 and fits 16 bits.
      const uint16_t wa = w[0], wb = uint16_t(256 - w[0]);
      for (size_t i = 0; i < size_t(p1 - p0) * 4; ++i)
        d[i] = uint8_t((uint16_t(a[i] * wa) + uint16_t(b[i] * wb) + 128) >> 8);
    } else {
      for (int p = p0; p < p1; ++p)
        dst[p] = Weighted([&](int k) { return taps[size_t(k)][p]; }, w, n);
    }
  }
}

Area Scaler::Affected(int x0, int y0, int x1, int y1) const {
  int px0, px1, py0, py1;
  x_.Affected(x0, x1, &px0, &px1);
  y_.Affected(y0, y1, &py0, &py1);
  return {px0, py0, px1 - px0, py1 - py0};
}

std::vector<uint32_t> ScaleImage(const std::vector<uint32_t>& image, int w, int h, int outW,
                                 int outH) {
  std::vector<uint32_t> out(size_t(outW) * size_t(outH));
  // An empty source leaves the output filled with zeros.
  if (w <= 0 || h <= 0 || outW <= 0 || outH <= 0) return out;
  Scaler s;
  s.Configure(w, h, outW, outH);
  s.Draw([&](int y) { return image.data() + size_t(y) * size_t(w); }, out.data(), size_t(outW),
         {0, 0, outW, outH});
  return out;
}

}  // namespace host::sdl
