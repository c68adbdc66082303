#include "tests/pupils/colour_figures.h"

#include <algorithm>
#include <cmath>

namespace figures {
namespace {

struct Linear {
  double r, g, b;
};

double ChannelToLinear(uint32_t channel) {
  double c = double(channel & 0xFF) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
Linear ToLinear(uint32_t rgb) {
  return {ChannelToLinear(rgb >> 16), ChannelToLinear(rgb >> 8), ChannelToLinear(rgb)};
}

double Luminance(const Linear& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

Linear Seen(const Linear& c, Vision v) {
  static constexpr double kMatrices[3][3][3] = {
      {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}},
      {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}},
      {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}};
  if (v == Vision::kNormal) return c;
  const auto& m = kMatrices[int(v) - 1];
  auto row = [&](int i) {
    return std::clamp(m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b, 0.0, 1.0);
  };
  return {row(0), row(1), row(2)};
}

struct Lab {
  double l, a, b;
};
Lab ToLab(const Linear& c) {
  double x = (0.4124 * c.r + 0.3576 * c.g + 0.1805 * c.b) / 0.95047;
  double y = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
  double z = (0.0193 * c.r + 0.1192 * c.g + 0.9505 * c.b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

const char* VisionName(Vision v) {
  switch (v) {
    case Vision::kDeuteranopia: return "deutéranopie";
    case Vision::kProtanopia: return "protanopie";
    case Vision::kTritanopia: return "tritanopie";
    case Vision::kNormal: break;
  }
  return "vision normale";
}

double Contrast(uint32_t a, uint32_t b) {
  double la = Luminance(ToLinear(a)), lb = Luminance(ToLinear(b));
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double DeltaE(uint32_t a, uint32_t b, Vision vision) {
  Lab x = ToLab(Seen(ToLinear(a), vision)), y = ToLab(Seen(ToLinear(b), vision));
  return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) +
                   (x.b - y.b) * (x.b - y.b));
}

}  // namespace figures
