#include "teacher/atelier/picture_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "platform/dos/dos.h"
#include "teacher/paths.h"
#include "tools/pictures/pcx_writer.h"

namespace atelier {
namespace {

constexpr int kThousand = 1000;

struct Rgbf {
  float r = 0, g = 0, b = 0;
};

// The source pixel at a point (pixel centres at .5), read between its four neighbours.
Rgbf Bilinear(const images::RgbImage& image, double x, double y) {
  x = std::clamp(x - 0.5, 0.0, double(image.width - 1));
  y = std::clamp(y - 0.5, 0.0, double(image.height - 1));
  const int x0 = int(x), y0 = int(y);
  const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
  const float fx = float(x - x0), fy = float(y - y0);
  auto mix = [&](int c) {
    const float top = image.At(x0, y0)[c] * (1 - fx) + image.At(x1, y0)[c] * fx;
    const float bottom = image.At(x0, y1)[c] * (1 - fx) + image.At(x1, y1)[c] * fx;
    return top * (1 - fy) + bottom * fy;
  };
  return {mix(0), mix(1), mix(2)};
}

// The colour of the region [x, x + w) x [y, y + h) of the source: the mean of a grid of
// samples, as many as the region holds source pixels (up to 8 x 8), so that shrinking a
// photo averages it rather than picking every nth pixel.
Rgbf Area(const images::RgbImage& image, double x, double y, double w, double h) {
  const int nx = std::clamp(int(std::ceil(w)), 1, 8), ny = std::clamp(int(std::ceil(h)), 1, 8);
  Rgbf sum;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Rgbf s = Bilinear(image, x + (i + 0.5) * w / nx, y + (j + 0.5) * h / ny);
      sum.r += s.r, sum.g += s.g, sum.b += s.b;
    }
  const float n = float(nx * ny);
  return {sum.r / n, sum.g / n, sum.b / n};
}

// The nearest standard colour, by a distance weighted as the eye sees red, green and blue.
uint8_t Nearest(const Rgbf& c) {
  const auto& colours = pictures::StandardColours();
  uint8_t best = 0;
  float bestDistance = 1e30f;
  for (size_t i = 0; i < colours.size(); ++i) {
    const float mean = (c.r + colours[i].r) / 2;
    const float dr = c.r - colours[i].r, dg = c.g - colours[i].g, db = c.b - colours[i].b;
    const float d = (2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db;
    if (d < bestDistance) bestDistance = d, best = uint8_t(i);
  }
  return best;
}

}  // namespace

images::Limits UploadLimits() {
  images::Limits limits;
  limits.maxBytes = size_t(32) << 20;
  limits.maxPixels = 40'000'000;
  limits.maxSide = 20'000;
  return limits;
}

std::optional<std::string> OptionsProblem(const ImportOptions& o) {
  const Framing& f = o.framing;
  if (f.left < 0 || f.top < 0 || f.width < 1 || f.height < 1 || f.left + f.width > kThousand ||
      f.top + f.height > kThousand)
    return "la partie choisie de l'image doit être dans l'image (en millièmes, de 0 à 1000)";
  if (f.margin > 15) return "la couleur du fond doit être l'une des 16 couleurs (de 0 à 15)";
  return std::nullopt;
}

bool LooksLikePhoto(const images::RgbImage& image) {
  // Shades counted on a coarse grid of colours, over at most about 40 000 pixels.
  std::unordered_set<uint32_t> shades;
  const size_t pixels = size_t(image.width) * size_t(image.height);
  const size_t step = std::max<size_t>(1, pixels / 40'000);
  for (size_t i = 0; i < pixels; i += step) {
    const uint8_t* p = image.rgb.data() + i * 3;
    shades.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
    if (shades.size() > 256) return true;
  }
  return false;
}

Imported MapPicture(const images::RgbImage& image, const ImportOptions& options) {
  Imported out;
  if (auto why = OptionsProblem(options)) {
    out.error = *why;
    return out;
  }
  if (image.width < 1 || image.height < 1) {
    out.error = "l'image est vide";
    return out;
  }
  const Framing& f = options.framing;
  out.photo = LooksLikePhoto(image);
  out.diffusion = options.diffusion.value_or(out.photo);
  // The region in source pixels.
  double rx = double(f.left) * image.width / kThousand, ry = double(f.top) * image.height / kThousand;
  double rw = double(f.width) * image.width / kThousand, rh = double(f.height) * image.height / kThousand;
  const double box = double(kPictureWidth) / kPictureHeight;
  int cx = 0, cy = 0, cw = kPictureWidth, ch = kPictureHeight;  // where the picture goes in the box
  if (f.mode == Framing::Mode::kCrop) {
    if (rw / rh > box) {
      const double narrower = rh * box;
      rx += (rw - narrower) / 2, rw = narrower;
    } else {
      const double lower = rw / box;
      ry += (rh - lower) / 2, rh = lower;
    }
  } else {
    const double scale = std::min(kPictureWidth / rw, kPictureHeight / rh);
    cw = std::clamp(int(std::lround(rw * scale)), 1, kPictureWidth);
    ch = std::clamp(int(std::lround(rh * scale)), 1, kPictureHeight);
    cx = (kPictureWidth - cw) / 2, cy = (kPictureHeight - ch) / 2;
  }
  // The wanted colour of every pixel of the box, then the standard colours.
  std::vector<Rgbf> wanted(size_t(kPictureWidth) * kPictureHeight);
  const auto& colours = pictures::StandardColours();
  const Rgbf margin{float(colours[f.margin].r), float(colours[f.margin].g), float(colours[f.margin].b)};
  const double sw = rw / cw, sh = rh / ch;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const bool inside = x >= cx && x < cx + cw && y >= cy && y < cy + ch;
      wanted[size_t(y) * kPictureWidth + x] =
          inside ? Area(image, rx + (x - cx) * sw, ry + (y - cy) * sh, sw, sh) : margin;
    }
  // Floyd and Steinberg's diffusion, one row left to right, the next right to left, so
  // that no drift runs across the whole picture; the margin is left out of it.
  for (int y = 0; y < kPictureHeight; ++y) {
    const bool back = out.diffusion && (y % 2 == 1);
    for (int k = 0; k < kPictureWidth; ++k) {
      const int x = back ? kPictureWidth - 1 - k : k;
      Rgbf& c = wanted[size_t(y) * kPictureWidth + x];
      c = {std::clamp(c.r, 0.f, 255.f), std::clamp(c.g, 0.f, 255.f), std::clamp(c.b, 0.f, 255.f)};
      const uint8_t index = Nearest(c);
      out.picture.Set(x, y, index);
      const bool inside = x >= cx && x < cx + cw && y >= cy && y < cy + ch;
      if (!out.diffusion || !inside) continue;
      const Rgbf error{c.r - colours[index].r, c.g - colours[index].g, c.b - colours[index].b};
      const int ahead = back ? -1 : 1;
      auto spread = [&](int dx, int dy, float part) {
        const int nx = x + dx, ny = y + dy;
        if (nx < cx || nx >= cx + cw || ny < cy || ny >= cy + ch) return;
        Rgbf& n = wanted[size_t(ny) * kPictureWidth + nx];
        n.r += error.r * part, n.g += error.g * part, n.b += error.b * part;
      };
      spread(ahead, 0, 7.f / 16);
      spread(-ahead, 1, 3.f / 16);
      spread(0, 1, 5.f / 16);
      spread(ahead, 1, 1.f / 16);
    }
  }
  return out;
}

Imported ImportPicture(std::span<const uint8_t> bytes, const ImportOptions& options,
                       const images::Limits& limits) {
  if (auto why = OptionsProblem(options)) {
    Imported out;
    out.error = *why;
    return out;
  }
  // A photo far larger than the box is decoded smaller, as long as the region taken keeps
  // at least the box's points.
  images::Limits reduced = limits;
  reduced.reduceTo = std::max(kPictureWidth * kThousand / options.framing.width,
                              kPictureHeight * kThousand / options.framing.height);
  images::Decoded decoded = images::Decode(bytes, reduced);
  if (!decoded.ok()) {
    Imported out;
    out.format = decoded.format;
    out.fileWidth = decoded.fileWidth, out.fileHeight = decoded.fileHeight;
    out.error = decoded.error;
    return out;
  }
  Imported out = MapPicture(decoded.image, options);
  out.format = decoded.format;
  out.fileWidth = decoded.fileWidth, out.fileHeight = decoded.fileHeight;
  return out;
}

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why) {
  dos::Handle h = 0;
  if (int code = dos::Open(path, dos::Access::Read, h); code != dos::kOk) {
    why = teacher::DosReasonInline(code);
    return false;
  }
  int32_t size = 0;
  int code = dos::FileSize(h, size);
  if (code == dos::kOk && (size < 0 || size_t(size) > limit)) {
    dos::Close(h);
    why = "le fichier est trop gros (" + std::to_string(limit >> 20) + " Mo au plus)";
    return false;
  }
  bytes.resize(size_t(size));
  uint32_t done = 0;
  if (code == dos::kOk && size > 0) code = dos::Read(h, bytes.data(), uint32_t(size), done);
  dos::Close(h);
  if (code != dos::kOk) {
    why = "lecture impossible, " + teacher::DosReasonInline(code);
    return false;
  }
  bytes.resize(done);
  return true;
}

std::vector<uint8_t> PictureFile(const pictures::IndexedImage& picture) {
  return pictures::EncodePcx16(picture);
}

}  // namespace atelier
