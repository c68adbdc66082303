// What the platform asks of the machine it runs on: a display for the adapter's frame,
// raw input, a clock and a way to wait. Two hosts exist: a real SDL window and a headless
// one driven by a script.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/audio.h"

namespace host {

// The BIOS tick counter's rate: 1573040 ticks a day (18.2065 a second), back to 0 at midnight.
inline constexpr uint32_t kTicksPerDay = 1573040;

// A moment of the calendar as the PC's clock gives it: seconds since 1970 (UTC) and the
// local time zone's offset at that moment.
struct WallTime {
  int64_t seconds = 0;
  int offsetMinutes = 0;  // local time minus UTC
};

class Host {
 public:
  virtual ~Host() = default;

  // Graphics start: true when the frame can be shown. Close takes the display away.
  virtual bool OpenDisplay() = 0;
  virtual void CloseDisplay() = 0;

  // Takes what the machine has for the mouse driver and the keyboard buffer; shows the
  // frame when it has changed. Never blocks.
  virtual void Pump() = 0;

  // The program has nothing to do: returns when input has arrived, or when one tick has
  // passed and time matters (a button is held; a host with a virtual clock moves it here).
  virtual void Wait() = 0;

  // Returns once the tick counter has moved on (used by busy waits on the counter).
  virtual void WaitTick() = 0;

  // BIOS tick counter: ticks since midnight at kTicksPerDay.
  virtual uint32_t Ticks() = 0;

  // The program is asking for its next event and has taken every earlier one.
  virtual void AtInputPoint() {}

  // The calendar clock and the PC's name, for what is dated and signed (a pupil's
  // journal). A real machine answers its own; a host with a virtual clock answers a fixed
  // day, so that what a run writes is the same at every run.
  virtual WallTime Now();
  virtual std::string MachineName();

  // The sound out, opened at the first call (only a speaker asks for it); nullptr when
  // there is none. Owned by the host.
  virtual AudioSink* OpenAudio() { return nullptr; }
};

// What the toolkit says is on the screen, as JSON, for the script's `dump`.
using DumpProvider = std::string (*)();
void SetDumpProvider(DumpProvider provider);
DumpProvider dumpProvider();

// The host in use; a headless one until another is installed.
Host& current();
// Installs a host (not owned); nullptr goes back to the built-in headless one.
void Install(Host* host);

}  // namespace host
