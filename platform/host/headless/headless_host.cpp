#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/host/headless/script.h"
#include "platform/host/headless/wav_sink.h"
#include "platform/host/hosts.h"
#include "platform/host/virtual_host.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/step.h"
#include "platform/platform.h"
#include "platform/video/adapter.h"

namespace host {
namespace {

// Applies the script one step at a time, each once the program has taken the one before
// (platform/input/step.h); a tick once the program has come back for input.
class HeadlessHost : public VirtualHost {
 public:
  HeadlessHost(std::vector<ScriptStep> steps, std::string audioFile)
      : steps_(std::move(steps)), audioFile_(std::move(audioFile)) {}

  AudioSink* OpenAudio() override {
    if (!audio_ && !audioFile_.empty()) {
      audio_ = WavSink::Create(audioFile_);
      if (!audio_) std::fprintf(stderr, "audio : impossible d'écrire %s\n", audioFile_.c_str());
      audioFile_.clear();
    }
    return audio_.get();
  }

  // The event loop waits once after each input point that brought nothing. A second wait
  // before the next input point means the program waits outside the loop, for a key of
  // its own: it takes the script's next step from here, whatever became of the one before
  // (a move it will never read), or it would wait for ever.
  void Wait() override {
    if (++waitsSinceInputPoint_ >= 2) Step(true);
  }
  void AtInputPoint() override {
    waitsSinceInputPoint_ = 0;
    Step(false);
  }

 private:
  void Step(bool forced) {
    // The session is ending: no more input, and the program ends as it does then, not as
    // at the script's end.
    if (!forced && !Consumed()) return;
    while (next_ < steps_.size()) {
      if (sessionEnd() != SessionEnd::kNone) return;
      ScriptStep& s = steps_[next_];
      if (s.kind == ScriptStep::kScreenshot || s.kind == ScriptStep::kDump) {
        Output(s);
        ++next_;
        continue;
      }
      Apply(s);
      return;
    }
    if (sessionEnd() != SessionEnd::kNone) return;
    std::fprintf(stderr, "script ended\n");
    platform::Exit(3);
  }

  bool Consumed() const {
    if (!applied_) return true;
    switch (applied_->kind) {
      case ScriptStep::kMove:
      case ScriptStep::kButtons: return input::StepTaken(input::Given::kMouse);
      case ScriptStep::kKey: return input::StepTaken(input::Given::kKey);
      default: return input::StepTaken(input::Given::kNothing);
    }
  }

  void Apply(ScriptStep& s) {
    applied_ = &s;
    switch (s.kind) {
      case ScriptStep::kMove:
        input::mouse().HostMove(s.x, s.y);
        ++next_;
        break;
      case ScriptStep::kButtons:
        input::mouse().HostButtons(s.buttons);
        ++next_;
        break;
      case ScriptStep::kKey:
        input::keyboard().PushCode(s.key);
        ++next_;
        break;
      case ScriptStep::kReadAloud:
        if (Speaker* s = speaker()) {
          const input::MouseStatus& m = input::mouse().status();
          s->ReadAt(m.x, m.y);
        }
        ++next_;
        break;
      case ScriptStep::kTick:
        Advance(1);
        if (--s.x <= 0) ++next_;
        break;
      default:
        ++next_;
        break;
    }
  }

  void Output(const ScriptStep& s) {
    bool ok;
    if (s.kind == ScriptStep::kScreenshot) {
      ok = WritePng(s.file);
    } else {
      std::string json;
      if (auto provider = dumpProvider()) {
        json = provider();
      } else {
        const auto& a = video::adapter();
        json = "{\"screen\":{\"w\":" + std::to_string(a.width()) + ",\"h\":" +
               std::to_string(a.height()) + "},\"views\":[]}";
      }
      std::ofstream out(s.file, std::ios::binary);
      out << json << '\n';
      ok = bool(out);
    }
    if (!ok)
      std::fprintf(stderr, "script: ligne %d : impossible d'écrire %s\n", s.line,
                   s.file.c_str());
  }

  std::vector<ScriptStep> steps_;
  std::string audioFile_;
  std::unique_ptr<WavSink> audio_;
  size_t next_ = 0;
  const ScriptStep* applied_ = nullptr;
  int waitsSinceInputPoint_ = 0;
};

// Far beyond any script a test or a person writes; a file without end is not one.
constexpr size_t kMaxScriptSize = size_t(64) << 20;

// The whole script ("-": standard input). A read error ends like a malformed line: with
// a message naming the file.
bool ReadScriptFile(const std::string& name, std::string& text, std::string& error) {
  int fd = name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "script: impossible de lire " + name + " : " + std::strerror(errno);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "script: erreur de lecture de " + name + " : " + std::strerror(errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    if (text.size() + size_t(n) > kMaxScriptSize) {
      error = "script: " + name + " dépasse 64 Mo";
      ok = false;
      break;
    }
    text.append(buf, size_t(n));
  }
  if (fd != STDIN_FILENO) close(fd);
  return ok;
}

}  // namespace

std::unique_ptr<Host> MakeHeadlessHost(const platform::Options& options, std::string& error) {
  std::string text;
  if (!options.script.empty() && !ReadScriptFile(options.script, text, error)) return nullptr;
  std::vector<ScriptStep> steps;
  if (!ParseScript(text, steps, error)) return nullptr;
  return std::make_unique<HeadlessHost>(std::move(steps), options.audioFile);
}

}  // namespace host
