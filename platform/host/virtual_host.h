// A host without a machine behind it: the display always opens, the tick counter is
// virtual and moves only when the program waits. Unit tests drive the input services
// directly; the headless host builds its script on top of this.
#pragma once

#include "platform/host/host.h"

namespace host {

class VirtualHost : public Host {
 public:
  // 09:00 in the morning: far from midnight, and far from the 0 a reset leaves as the last
  // left press, so a first click is never a double click.
  static constexpr uint32_t kStartTicks = 589890;

  bool OpenDisplay() override { return displayAvailable; }
  void CloseDisplay() override {}
  void Pump() override {}
  void Wait() override { Advance(1); }
  void WaitTick() override { Advance(1); }
  uint32_t Ticks() override { return ticks; }
  // 4 January 2027 (or the day of SUITE_DATE), at the time of the tick counter, in Paris's
  // winter time; "POSTE-TEST" (or SUITE_MACHINE).
  WallTime Now() override;
  std::string MachineName() override;

  // Like the BIOS counter, back to 0 at midnight.
  void Advance(uint32_t n) {
    uint64_t t = uint64_t(ticks) + n;
    wrapped_ += int64_t(t / kTicksPerDay);
    ticks = uint32_t(t % kTicksPerDay);
  }

  uint32_t ticks = kStartTicks;
  bool displayAvailable = true;

 private:
  int64_t wrapped_ = 0;  // midnights passed
};

}  // namespace host
