// bench_speech [RUNS]: the French voice through SDL audio (SDL_AUDIODRIVER=dummy when no
// driver is named, as on a machine without a sound card).
//   - latency: from Say() to the first sample of the text that the device's callback takes,
//     for a short card, a fraction question and a long explanation;
//   - memory: resident size before the speaker, once it is started, and after it has spoken.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sdl/sdl_audio.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/speech/voice.h"
#include "platform/text/cp437.h"

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
  platform::Options options;
  host::sdl::SdlHost sdlHost(options);
  host::Install(&sdlHost);

  long before = ResidentKb();
  auto speaker = speech::MakeSpeaker({true, false, 0, ""});
  auto* audio = dynamic_cast<host::sdl::SdlAudio*>(sdlHost.OpenAudio());
  if (!audio) {
    std::fprintf(stderr, "no audio device (%s)\n", SDL_GetError());
    return 1;
  }
  long started = ResidentKb();
  std::printf("audio driver: %s\n", SDL_GetCurrentAudioDriver());

  const std::vector<std::pair<const char*, std::string>> texts = {
      {"card", cp437::FromUtf8("7x6")},
      {"question", cp437::FromUtf8("Quelle fraction du disque\rest coloriée ?")},
      {"explanation", cp437::FromUtf8("Il y a 14 éléments isolés.\rDeux liens sont oubliés.")}};
  for (const auto& [name, text] : texts) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      uint64_t played = audio->voiceSamplesPlayed();
      Clock::time_point t0 = Clock::now();
      speaker->Say(text);
      while (audio->voiceSamplesPlayed() == played &&
             Clock::now() - t0 < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::printf("%-12s first sample to the device: median %.1f ms, 95th %.1f ms, max %.1f ms\n",
                name, Percentile(ms, 0.5), Percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()));
  }
  long spoken = ResidentKb();
  std::printf("resident: %ld kB before, %ld kB with the voice started (+%ld kB), %ld kB after "
              "speaking (+%ld kB)\n",
              before, started, started - before, spoken, spoken - before);
  speaker.reset();
  host::Install(nullptr);
  return 0;
}
