// The real-window host: SDL2's window surface shows the adapter's frame with the mouse
// pointer drawn over it; SDL's keys, text and mouse feed the BIOS keyboard buffer and the
// mouse driver; the tick counter follows the wall clock from local midnight.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/host/host.h"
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

// The key code a key press gives by itself (character, or 256 + scan code), 0 for none:
// plain characters arrive as text instead. Left Alt is Alt; right Alt is left to the
// layout (AltGr types characters).
uint16_t KeyCode(SDL_Keycode key, uint16_t mods);
// A press with Ctrl or Alt held, or of a key that gives a code, is never also typed text.
bool KeyIsNotText(SDL_Keycode key, uint16_t mods);
// F11 and Alt-Enter switch full screen on and off; the program never sees them.
bool TogglesFullScreen(SDL_Keycode key, uint16_t mods);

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

  SDL_Window* window() const { return window_; }

 private:
  // What the mouse did, in screen pixels, kept until the driver may take it.
  struct MouseInput {
    bool buttonsChange;
    int x, y;
    uint8_t buttons;
  };
  // What the driver shows that the program has not read yet.
  enum class Unread { kNothing, kMove, kButtons };

  void Handle(const SDL_Event& event);
  bool Drain();                 // handles every queued SDL event; true if there was one
  bool Feed();                  // hands held input on; true if any went
  void PresentIfDue();
  void Present();
  // Draws what changed since the last present into a locked 32-bit surface; gives the
  // surface rectangles to update.
  void Compose(SDL_Surface* target, std::vector<SDL_Rect>& changed);
  void ToScreen(int windowX, int windowY, int& x, int& y) const;
  void QueueMove(int x, int y);
  void NotePointer(int windowX, int windowY);
  void FollowPointer();
  // Blocks for an SDL event, until the tick counter moves when `timed` (else only as long
  // as a frame waits to be shown); true if input went to the program.
  bool WaitForEvent(bool timed);
  int MsUntilWakeUp(bool timed) const;
  void ToggleFullScreen();

  platform::Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* converted_ = nullptr;  // for window surfaces that are not 32-bit

  // Input held back so that no press or release is lost between two polls of the program
  // and the 15-key buffer never overflows. Invariant: a button change goes to the driver
  // only once the program has read everything given before it.
  std::deque<MouseInput> mouseQueue_;
  std::deque<uint16_t> keyQueue_;
  Unread unread_ = Unread::kNothing;
  uint8_t buttons_ = 0;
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
  // What the window shows: the frame's colour indices with the pointer drawn in, and the
  // colours they had; a present repaints only the picture pixels whose frame pixels differ.
  Scaler scaler_;
  std::vector<uint8_t> visible_, shown_;
  uint32_t shownColours_[256] = {};
  int shownW_ = -1, shownH_ = -1;   // surface size at the last present
  bool shownGraphics_ = false;
  bool repaintAll_ = true;
  std::vector<uint32_t> rowPixels_;  // one frame row in surface pixels

  SDL_Rect windowed_{};              // where the window was before full screen
  bool ownFullScreen_ = false;       // covering the screen without a window manager
};

}  // namespace host::sdl
