// The extended-memory services of the toolkit, over the XMS driver (functions 00h, 08h-0Bh),
// and the French texts of the driver's error codes.
#pragma once

#include <cstdint>

#include "platform/xms/xms.h"
#include "toolkit/system/text.h"

namespace tk {

// The error code of the last driver call: 0, or the driver's code (80h and above).
extern uint8_t xmsError;

// The registers passed to and back from the driver; `move` stands for DS:SI (function 0Bh).
struct XmsRecord {
  uint16_t ax = 0, bx = 0, dx = 0;
  const xms::MoveBlock* move = nullptr;
};

// True when the driver is known, else asks the multiplex interrupt for it (and then clears
// xmsError). The entry found is kept for the life of the program.
bool XmsPresent();
// Forgets the driver entry, as at the toolkit's start (tests change the driver's presence).
void XmsReset();
// Calls the driver with AH = function; xmsError = BL when AX comes back 0 with BL ≥ 80h. A
// call without a driver answers AX = 0, BL = 80h.
void XmsCall(uint8_t function, XmsRecord& record);

struct XmsFreeSpace {
  uint16_t largest = 0, total = 0;  // kilobytes
};
XmsFreeSpace XmsQueryFree();
uint16_t XmsFreeKb();  // 0 without a driver
uint16_t XmsAlloc(uint16_t kb);  // the handle; 0 when refused (xmsError says why)
void XmsFree(uint16_t handle);
// Moves words × 2 bytes. With handle 0, an offset is the address of ordinary memory.
void XmsMove(uint16_t srcHandle, uintptr_t srcOffset, uint16_t dstHandle, uintptr_t dstOffset,
             uint32_t words);

// The text of a driver error code; empty for codes without one.
Str XmsErrorText(uint8_t code);

}  // namespace tk
