/*
 * Queues key words pushed by the host until the program reads them, oldest first.
 */
#include "platform/input/keyboard.h"

#include "platform/host/host.h"

namespace input {

Keyboard& keyboard() {
  static Keyboard k;
  return k;
}

bool Keyboard::KeyWaiting() {
  host::current().Pump();
  return !empty();
}

uint16_t Keyboard::ReadKey() {
  while (!KeyWaiting()) host::current().Wait();
  uint16_t w = ring_[head_];
  head_ = (head_ + 1) % (kCapacity + 1);
  return w;
}

bool Keyboard::Push(uint16_t word) {
  // One slot stays unused, otherwise a full ring would look empty.
  int next = (tail_ + 1) % (kCapacity + 1);
  if (next == head_) return false;
  ring_[tail_] = word;
  tail_ = next;
  return true;
}

}  // namespace input
