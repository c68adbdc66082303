#include "platform/host/headless/wav_sink.h"

#include <vector>

namespace host {
namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

std::unique_ptr<WavSink> WavSink::Create(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  std::unique_ptr<WavSink> sink(new WavSink(f));
  sink->WriteHeader();
  return sink;
}

WavSink::~WavSink() { std::fclose(file_); }

void WavSink::WriteHeader() {
  std::vector<uint8_t> h;
  const uint32_t bytes = samples_ * 2;
  PutTag(h, "RIFF");
  Put32(h, 36 + bytes);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  Put32(h, 16);
  Put16(h, 1);  // PCM
  Put16(h, 1);  // mono
  Put32(h, kAudioRate);
  Put32(h, kAudioRate * 2);
  Put16(h, 2);
  Put16(h, 16);
  PutTag(h, "data");
  Put32(h, bytes);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), file_);
  std::fseek(file_, 0, SEEK_END);
}

void WavSink::Write(AudioChannel, const int16_t* samples, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<uint8_t> bytes;
  bytes.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) Put16(bytes, uint16_t(samples[i]));
  std::fwrite(bytes.data(), 1, bytes.size(), file_);
  samples_ += uint32_t(count);
  WriteHeader();
  std::fflush(file_);
}

}  // namespace host
