// The real-window host: SDL2's window surface shows the adapter's frame with the mouse
// pointer drawn over it; SDL's keys, text and mouse feed the BIOS keyboard buffer and the
// mouse driver; the tick counter follows the wall clock from local midnight. Here: the
// window, its events, waiting and the pace of presents; the key map (key_map.h), the input
// held for the program (input_queue.h), full screen (full_screen.h) and the picture
// (frame_composer.h, without SDL) each have a file of their own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/host/host.h"
#include "platform/host/sdl/frame_composer.h"
#include "platform/host/sdl/full_screen.h"
#include "platform/host/sdl/input_queue.h"
#include "platform/host/sdl/key_map.h"
#include "platform/host/sdl/scaler.h"
#include "platform/platform.h"

namespace host::sdl {

// The BIOS counter (host::kTicksPerDay) from the time of day.
constexpr uint32_t kMsPerDay = 86400000;
constexpr uint32_t TicksAt(uint32_t msSinceMidnight) {
  return uint32_t(uint64_t(msSinceMidnight % kMsPerDay) * kTicksPerDay / kMsPerDay);
}
// Milliseconds from `msSinceMidnight` until the counter moves on; at least 1.
uint32_t MsToNextTick(uint32_t msSinceMidnight);
// Local time of day, in milliseconds.
uint32_t LocalMsSinceMidnight();

// Every mode fills the same 4:3 picture, as on a monitor: 640x480 window pixels a whole
// factor, whether the frame is 640x480, 640x350 or 320x200.
constexpr int kUnitWidth = 640, kUnitHeight = 480;
// The largest whole factor whose picture fits the area; at least 1.
int FitScale(int width, int height);

struct Size {
  int w = 0, h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};
// The window for a usable desktop area: the largest 4:3 size within 90 % of it (room for
// panels and a title bar), yet 640x480 wherever the area holds that.
Size DefaultWindowSize(int usableWidth, int usableHeight);
// The smallest the window may be made: 640x480, or the largest 4:3 within the area when it
// is smaller; text below 8 pixels cannot be read.
Size MinimumWindowSize(int usableWidth, int usableHeight);

class SdlHost : public Host {
 public:
  explicit SdlHost(const platform::Options& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool OpenDisplay() override;
  void CloseDisplay() override;
  void Pump() override;
  void Wait() override;
  void WaitTick() override;
  uint32_t Ticks() override;
  void AtInputPoint() override;
  AudioSink* OpenAudio() override;
  void ShowStartFailure(const std::string& utf8Text) override;
  void ShowStartWarning(const std::string& utf8Text) override;

  SDL_Window* window() const { return window_; }

 private:
  bool Usable() const;  // a window on a display that is still there
  // A start failure or warning in a box of its own; false where nobody could see one.
  bool ShowStartBox(uint32_t kind, const std::string& utf8Text);
  void Handle(const SDL_Event& event);
  bool Drain();                 // handles every queued SDL event; true if there was one
  void PresentIfDue();
  void Present();
  void ToScreen(int windowX, int windowY, int& x, int& y) const;
  void NotePointer(int windowX, int windowY);
  void FollowPointer();
  // Blocks for an SDL event, until the tick counter moves when `timed` (else only as long
  // as a frame waits to be shown); true if input went to the program.
  bool WaitForEvent(bool timed);
  int MsUntilWakeUp(bool timed) const;
  void ToggleFullScreen();

  platform::Options options_;
  std::unique_ptr<AudioSink> audio_;
  bool audioTried_ = false;
  SDL_Window* window_ = nullptr;
  int xConnection_ = -1;  // the X server's connection of the window; -1: not on X
  SDL_Surface* converted_ = nullptr;  // for window surfaces that are not 32-bit

  InputQueue input_;
  bool pointerInside_ = false;     // over the window, at this desktop position:
  int pointerX_ = 0, pointerY_ = 0;  // the one its last event gave
  bool dropText_ = false;       // the text SDL sends with the last key press is not typed

  // Presenting: only on change, at most once a frame period.
  uint64_t shownAdapterGeneration_ = ~0ull, shownMouseGeneration_ = ~0ull;
  uint64_t lastPresentMs_ = 0;
  uint64_t lastWakeMs_ = 0;  // when a blocking wait last ended on an event
  bool closing_ = false;     // inside SDL, taking the window away
  bool presentedOnce_ = false;
  bool forcePresent_ = false;
  bool presentPending_ = false;
  FrameComposer composer_;
  FullScreen fullScreen_;
};

}  // namespace host::sdl
