// An extended-memory driver (XMS 2.0 functions 00h, 08h-0Bh) emulated over ordinary memory:
// a fixed pool of 16 MiB handed out in 1 KiB blocks, up to 32 handles. It is installed by
// default; tests can take it away.
#pragma once

#include <cstdint>

namespace xms {

constexpr uint16_t kPoolKb = 16384;
constexpr int kHandleCount = 32;
constexpr uint16_t kVersion = 0x0200;  // XMS 2.00, in BCD
constexpr uint16_t kRevision = 0x0100;

// Error codes, in BL after a failed call (AX = 0).
enum ErrorCode : uint8_t {
  kNotImplemented = 0x80,
  kGeneralError = 0x8E,
  kNoMemory = 0xA0,
  kNoHandles = 0xA1,
  kInvalidHandle = 0xA2,
  kInvalidSourceHandle = 0xA3,
  kInvalidSourceOffset = 0xA4,
  kInvalidDestHandle = 0xA5,
  kInvalidDestOffset = 0xA6,
  kInvalidLength = 0xA7,
};

// The answer of the multiplex interrupt (2Fh, AX = 4300h): AL = 80h when installed.
bool Installed();
// The setting. Taking the driver away frees every block.
void SetInstalled(bool installed);
// Frees every block (tests).
void Reset();

// The move structure of function 0Bh. With handle 0 the offset is an address in ordinary
// memory, as a segment:offset was on the PC.
struct MoveBlock {
  uint32_t length = 0;  // bytes, even
  uint16_t sourceHandle = 0;
  uintptr_t sourceOffset = 0;
  uint16_t destHandle = 0;
  uintptr_t destOffset = 0;
};

// The registers of a call. `move` stands for DS:SI of function 0Bh.
struct Registers {
  uint16_t ax = 0, bx = 0, dx = 0;
  const MoveBlock* move = nullptr;
};

// The driver's entry point. Function in AH:
//   00h version: AX version, BX revision, DX 0 (no high memory area)
//   08h query free: AX largest free block, DX total free, in KB (both 0 and BL = A0h when
//       nothing is free)
//   09h allocate DX KB: AX = 1 and DX the handle, else AX = 0 and BL A0h or A1h
//   0Ah free handle DX: AX = 1, else AX = 0 and BL = A2h
//   0Bh move: AX = 1, else AX = 0 and BL = A3h-A7h
// Any other function, or a call while the driver is away: AX = 0, BL = 80h.
void Call(uint8_t function, Registers& r);

}  // namespace xms
