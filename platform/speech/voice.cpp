#include "platform/speech/voice.h"

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/host/host.h"
#include "platform/speech/words.h"
#include "platform/text/cp437.h"

namespace speech {
namespace {

// espeak-ng is one engine per process, with one callback: the voice that started it.
class Voice;
Voice* engineOwner = nullptr;

class Voice : public host::Speaker {
 public:
  Voice(const VoiceSettings& settings, host::AudioSink* sink)
      : settings_(settings), sink_(sink) {
    if (!settings_.logFile.empty()) log_ = std::fopen(settings_.logFile.c_str(), "w");
    if (settings_.voice && sink_ && !engineOwner) StartEngine();
  }

  ~Voice() override {
    if (worker_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        ++generation_;
      }
      wake_.notify_all();
      worker_.join();
    }
    if (engineOwner == this) {
      espeak_Terminate();
      engineOwner = nullptr;
    }
    if (log_) std::fclose(log_);
  }

  void Say(std::string_view text) override {
    if (!settings_.voice) return;
    std::string words = ToWords(cp437::ToUtf8(text));
    if (words.empty()) return;
    last_ = std::string(text);
    Log(words);
    if (engineOwner != this) return;
    if (!sink_->RealTime()) {
      Synthesise(words, generation_.load());
      return;
    }
    // The text before is cut at once: the pupil wants the new one.
    sink_->Clear(host::AudioChannel::kVoice);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_ = words;
      hasPending_ = true;
      ++generation_;
    }
    wake_.notify_one();
  }

  void Play(host::Cue cue) override {
    if (!settings_.sounds) return;
    static constexpr const char* kNames[] = {"[son : juste]", "[son : faux]", "[son : fin]"};
    Log(kNames[int(cue)]);
    if (!sink_) return;
    std::vector<int16_t> samples = CueSamples(cue);
    sink_->Clear(host::AudioChannel::kCue);
    sink_->Write(host::AudioChannel::kCue, samples.data(), samples.size());
  }

  void ReadAt(int x, int y) override {
    std::string text;
    if (auto provider = host::pointedTextProvider()) text = provider(x, y);
    std::string again = last_;
    Say(text.empty() ? again : text);
  }

  // The engine's output, a few milliseconds at a time; true stops the text.
  bool Heard(const short* samples, int count) {
    if (generation_.load() != speaking_) return true;
    if (samples && count > 0)
      sink_->Write(host::AudioChannel::kVoice, reinterpret_cast<const int16_t*>(samples),
                   size_t(count));
    return false;
  }

 private:
  void StartEngine() {
    // 20 ms a piece: the first samples reach the device long before the text is done.
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 20, nullptr, 0);
    if (rate <= 0) return;
    if (espeak_SetVoiceByName("fr") != EE_OK) {
      espeak_Terminate();
      return;
    }
    espeak_SetParameter(espeakRATE, settings_.rate > 0 ? settings_.rate : kChildRate, 0);
    espeak_SetSynthCallback(Callback);
    engineRate_ = rate;
    engineOwner = this;
    if (sink_->RealTime()) worker_ = std::thread([this] { Work(); });
  }

  static int Callback(short* samples, int count, espeak_EVENT*) {
    return engineOwner && engineOwner->Heard(samples, count) ? 1 : 0;
  }

  void Synthesise(const std::string& words, uint64_t generation) {
    speaking_ = generation;
    espeak_Synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                 nullptr, nullptr);
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || hasPending_; });
      if (stop_) return;
      std::string words = std::move(pending_);
      hasPending_ = false;
      uint64_t generation = generation_.load();
      lock.unlock();
      Synthesise(words, generation);
      lock.lock();
    }
  }

  void Log(const std::string& line) {
    if (!log_) return;
    std::fprintf(log_, "%s\n", line.c_str());
    std::fflush(log_);
  }

  VoiceSettings settings_;
  host::AudioSink* sink_;
  std::FILE* log_ = nullptr;
  std::string last_;  // code page 437, the last text said
  int engineRate_ = 0;

  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string pending_;
  bool hasPending_ = false;
  bool stop_ = false;
  std::atomic<uint64_t> generation_{0};  // one more for each new text: the older stops
  std::atomic<uint64_t> speaking_{0};
};

}  // namespace

std::unique_ptr<host::Speaker> MakeSpeaker(const VoiceSettings& settings) {
  host::AudioSink* sink = host::current().OpenAudio();
  return std::make_unique<Voice>(settings, sink);
}

}  // namespace speech
