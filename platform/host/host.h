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

  // Shows a failure that stops the program before its first screen where the person who
  // started it can see it (a window of its own); does nothing where there is no display.
  virtual void ShowStartFailure(const std::string& /*utf8Text*/) {}
  // The same for a warning before the first screen: returns once it has been read and
  // closed, and the program goes on.
  virtual void ShowStartWarning(const std::string& /*utf8Text*/) {}
};

// The session is ending under the program: its end must be saved as a confirmed quit's,
// with nobody left to answer a question.
enum class SessionEnd : int {
  kNone = 0,
  kTerminated,   // SIGTERM: a logout, a shutdown, a kill
  kHangUp,       // SIGHUP: the terminal or the session went away
  kDisplayLost,  // the window's display closed under the program
};
SessionEnd sessionEnd();
// Async-signal-safe: notes the first reason (later ones do not replace it) and wakes a
// host waiting for input (see SessionEndWakeFd).
void NoteSessionEnd(SessionEnd why);
// Makes SIGTERM and SIGHUP note the session's end instead of ending the process at once.
void CatchSessionEnd();
// Back to the default: SIGTERM and SIGHUP end the process at once (where nothing is left
// to save and the program could not look, as in a box that waits to be read).
void StopCatchingSessionEnd();
// A descriptor that becomes readable once the session's end is noted, for a host that
// blocks where a signal does not reach (its own wait); -1 when none could be made.
int SessionEndWakeFd();
// The exit code of a program that ended for this reason: 128 + the signal, 1 when the
// display was lost, 0 for none.
int SessionEndExitCode(SessionEnd why);
// For tests: back to no end noted.
void ResetSessionEnd();

// What the toolkit says is on the screen, as JSON, for the script's `dump`.
using DumpProvider = std::string (*)();
void SetDumpProvider(DumpProvider provider);
DumpProvider dumpProvider();

// The host in use; a headless one until another is installed.
Host& current();
// Installs a host (not owned); nullptr goes back to the built-in headless one.
void Install(Host* host);

}  // namespace host
