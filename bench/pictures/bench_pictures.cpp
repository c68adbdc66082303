// A 12-megapixel photo (4000 x 3000 JPEG of quality 95, shades and grain as a phone's)
// made into an exercise picture:
//   - decoded at full size, for comparison,
//   - imported as the workshop does it (decoded reduced, framed, mapped with error
//     diffusion, written as PCX): the whole photo cropped, fitted, and a small region,
//   - through the server, as the Pictures page sends it (/api/image/apercu),
//   - the process's peak resident memory.
// Usage: bench_pictures [RUNS]   (10 by default). Prints figures; judges nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/images/image_decode.h"
#include "platform/images/tests/test_images.h"
#include "platform/web/gate.h"
#include "platform/web/http_server.h"
#include "platform/web/secret.h"
#include "platform/web/test_client.h"
#include "teacher/atelier/picture_import.h"
#include "teacher/atelier/workshop.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  std::vector<double> ms;
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    std::printf("%-52s median %7.1f ms   max %7.1f ms   (%zu runs)\n", what, ms[ms.size() / 2], ms.back(),
                ms.size());
  }
};

template <class F>
void Time(Figures& f, int runs, F&& work) {
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    f.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
}

std::string Status(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return line.substr(key.size() + 1);
  return "?";
}

// Sky, a sunlit wall and grass in gradients, with sensor grain.
std::vector<uint8_t> Photo(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = int(seed >> 27) - 16;
      const double u = double(x) / w, v = double(y) / h;
      double r, g, b;
      if (v < 0.4) r = 90 + 80 * v, g = 150 + 60 * v, b = 230 - 20 * u;
      else if (v < 0.75) r = 200 + 40 * std::sin(u * 9), g = 150 + 30 * u, b = 110;
      else r = 60 + 30 * u, g = 140 + 50 * std::sin(v * 20 + u * 7), b = 50;
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(std::clamp(r + grain, 0.0, 255.0));
      p[1] = uint8_t(std::clamp(g + grain, 0.0, 255.0));
      p[2] = uint8_t(std::clamp(b + grain, 0.0, 255.0));
    }
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const int w = 4000, h = 3000;
  const auto made = Clock::now();
  std::vector<uint8_t> jpeg;
  {
    const std::vector<uint8_t> rgb = Photo(w, h);
    jpeg = test_images::Jpeg(w, h, rgb);
  }
  std::printf("photo: %d x %d JPEG, %.1f MB (made in %.0f ms)\n", w, h, jpeg.size() / 1e6,
              std::chrono::duration<double, std::milli>(Clock::now() - made).count());
  const std::string before = Status("VmHWM");

  Figures full, crop, fit, region, server;
  atelier::ImportOptions cropped, fitted, part;
  fitted.framing.mode = atelier::Framing::Mode::kFit;
  part.framing = {atelier::Framing::Mode::kCrop, 400, 300, 250, 250, 15};
  for (auto [figures, options] : {std::pair{&crop, &cropped}, {&fit, &fitted}, {&region, &part}})
    Time(*figures, runs, [&] {
      atelier::Imported imported = atelier::ImportPicture(jpeg, *options);
      if (!imported.ok() || atelier::PictureFile(imported.picture).empty()) std::abort();
    });

  const std::string imported = Status("VmHWM");
  test_support::TempDir classe;
  atelier::Workshop ws(classe.path(), std::string(SUITE_BIN_DIR) + "/", std::string(SUITE_BIN_DIR) + "/");
  const std::string secret = web::NewSecret();
  web::Server http(atelier::BuildRoutes(ws), secret);
  std::string why;
  if (!http.Bind(0, why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  http.Start();
  const int port = http.Port();
  const std::string body(jpeg.begin(), jpeg.end());
  Time(server, runs, [&] {
    auto r = web::testing::Send(port,
                                web::testing::Compose("POST", "/api/image/apercu?cadrage=recadrer&diffusion=oui", port,
                                                      web::CookieName(port) + "=" + secret,
                                                      "http://127.0.0.1:" + std::to_string(port), body,
                                                      "application/octet-stream"),
                                30000);
    if (r.status != 200) std::abort();
  });

  const std::string after = Status("VmHWM");
  Time(full, runs, [&] {
    images::Limits limits = atelier::UploadLimits();
    if (images::Decode(jpeg, limits).image.width != w) std::abort();
  });
  crop.Print("imported: whole photo cropped, diffusion, PCX");
  fit.Print("imported: whole photo fitted with margins");
  region.Print("imported: a quarter of its width cropped");
  server.Print("through the server (/api/image/apercu, the upload)");
  full.Print("decoded at full size (for comparison)");
  // The bench makes the photo itself (its pixels are freed before the imports).
  std::printf("peak resident memory (VmHWM), whole process: photo made %s, after the imports %s,\n"
              "after the server's (client and server in this process) %s, after the full-size\n"
              "decodes %s\n",
              before.c_str(), imported.c_str(), after.c_str(), Status("VmHWM").c_str());
  return 0;
}
