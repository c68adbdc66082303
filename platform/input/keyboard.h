// The BIOS keyboard buffer (interrupt 16h services 0 and 1): 15 keys at most, each a word
// with the scan code in the high byte and the character in the low byte.
#pragma once

#include <cstdint>

namespace input {

class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  // Service 1: is a key waiting? (Takes the host's input first.)
  bool KeyWaiting();
  // Service 0: the next key word; waits for one when the buffer is empty.
  uint16_t ReadKey();

  // The host types a key; false (and the key is lost, as the BIOS beeps) when full.
  bool Push(uint16_t word);
  // A key code as the toolkit sees it (character, or 256 + scan code) as a BIOS word.
  bool PushCode(uint16_t code) { return Push(code < 256 ? code : uint16_t((code - 256) << 8)); }
  bool empty() const { return head_ == tail_; }
  void Clear() { head_ = tail_ = 0; }

 private:
  uint16_t ring_[kCapacity + 1] = {};
  int head_ = 0, tail_ = 0;
};

Keyboard& keyboard();

}  // namespace input
