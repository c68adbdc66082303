/*
 * Exercises the emulated driver through its one entry point: registers go in through Call, and the
 * answer is read back from ax, bx and dx. The driver is a single global, so the fixture reinstalls
 * and empties it around each test, while two constants filled in before main keep what it looked
 * like untouched. The cases go from presence to allocation, exhaustion and moves, each with the
 * error codes a refused call must give.
 */
#include "platform/xms/xms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace xms {
namespace {

// Before any test has touched the setting.
const bool installedAtStart = Installed();
// The driver's initial values are all constants, so they are in place before this initialiser
// runs, whichever file comes first.
const uint16_t freeAtStart = [] {
  Registers r;
  Call(0x08, r);
  return r.dx;
}();

TEST(XmsDriverDefault, PresentWithTheWholePool) {
  EXPECT_TRUE(installedAtStart);
  EXPECT_EQ(freeAtStart, kPoolKb);
}

class XmsDriverTest : public ::testing::Test {
 protected:
  // Both calls are needed: Reset frees the blocks but leaves the installed flag alone.
  void SetUp() override {
    SetInstalled(true);
    Reset();
  }
  void TearDown() override {
    SetInstalled(true);
    Reset();
  }
  static Registers Do(uint8_t function, uint16_t dx = 0, const MoveBlock* move = nullptr) {
    Registers r;
    r.dx = dx;
    r.move = move;
    Call(function, r);
    return r;
  }
  // A refused call leaves dx as it was, so after a failure this returns the size asked for and not
  // a handle.
  static uint16_t Allocate(uint16_t kb) {
    Registers r = Do(0x09, kb);
    EXPECT_EQ(r.ax, 1) << kb << " KB";
    return r.dx;
  }
  static void ExpectFree(uint16_t largest, uint16_t total) {
    Registers r = Do(0x08);
    EXPECT_EQ(r.ax, largest);
    EXPECT_EQ(r.dx, total);
  }
};

TEST_F(XmsDriverTest, VersionAndPresence) {
  EXPECT_TRUE(Installed());
  Registers r = Do(0x00);
  EXPECT_EQ(r.ax, 0x0200);
  EXPECT_EQ(r.dx, 0);  // no high memory area
  SetInstalled(false);
  EXPECT_FALSE(Installed());
  r = Do(0x08);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, kNotImplemented);
  SetInstalled(true);
  r = Do(0x42);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, kNotImplemented);
}

TEST_F(XmsDriverTest, AllocationInKilobytes) {
  ExpectFree(kPoolKb, kPoolKb);
  uint16_t a = Allocate(8000);
  uint16_t b = Allocate(8000);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  ExpectFree(384, 384);
  Registers r = Do(0x09, 385);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, kNoMemory);
  EXPECT_EQ(Do(0x0A, a).ax, 1);
  // 8000 KB at the start plus the 384 KB tail make 8384, but b lies between them.
  ExpectFree(8000, 8384);  // the freed block and the tail are apart
  r = Do(0x0A, a);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, kInvalidHandle);
  EXPECT_EQ(Do(0x0A, 0).bx, kInvalidHandle);
  uint16_t c = Allocate(8384 - 384);  // first fit: the hole
  ExpectFree(384, 384);
  EXPECT_EQ(Do(0x0A, b).ax, 1);
  EXPECT_EQ(Do(0x0A, c).ax, 1);
  ExpectFree(kPoolKb, kPoolKb);
}

TEST_F(XmsDriverTest, ExhaustionAndHandles) {
  uint16_t all = Allocate(kPoolKb);
  Registers r = Do(0x08);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, kNoMemory);
  EXPECT_EQ(r.dx, 0);
  Do(0x0A, all);
  // One kilobyte each, so the handles run out with 16352 KB still free.
  for (int i = 0; i < kHandleCount; ++i) Allocate(1);
  r = Do(0x09, 1);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, kNoHandles);
  ExpectFree(kPoolKb - kHandleCount, kPoolKb - kHandleCount);
  Reset();
  ExpectFree(kPoolKb, kPoolKb);
}

TEST_F(XmsDriverTest, Moves) {
  uint16_t h = Allocate(2);
  std::vector<unsigned char> out(2048), back(2048, 0);
  // The values repeat only every 256 bytes, so a copy shifted by a few bytes does not compare
  // equal.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(i * 7);
  MoveBlock toXms{2048, 0, reinterpret_cast<uintptr_t>(out.data()), h, 0};
  EXPECT_EQ(Do(0x0B, 0, &toXms).ax, 1);
  MoveBlock toMemory{2048, h, 0, 0, reinterpret_cast<uintptr_t>(back.data())};
  EXPECT_EQ(Do(0x0B, 0, &toMemory).ax, 1);
  EXPECT_EQ(back, out);
  // Inside the block, between two places of the same handle.
  MoveBlock inside{4, h, 0, h, 2044};
  EXPECT_EQ(Do(0x0B, 0, &inside).ax, 1);
  MoveBlock tail{4, h, 2044, 0, reinterpret_cast<uintptr_t>(back.data())};
  EXPECT_EQ(Do(0x0B, 0, &tail).ax, 1);
  // Offset 2044 first held 2044 * 7 modulo 256 = 228, so a match with the start of out proves the
  // inside move.
  EXPECT_EQ(std::memcmp(back.data(), out.data(), 4), 0);

  auto mem = reinterpret_cast<uintptr_t>(back.data());
  struct Case {
    MoveBlock move;
    uint8_t error;
  } cases[] = {
      {{3, h, 0, 0, mem}, kInvalidLength},          // odd length
      {{2, 99, 0, 0, mem}, kInvalidSourceHandle},
      {{2, 0, mem, 99, 0}, kInvalidDestHandle},
      {{2, h, 2049, 0, mem}, kInvalidSourceOffset},
      {{2, 0, mem, h, 2049}, kInvalidDestOffset},
      {{4, h, 2046, 0, mem}, kInvalidLength},       // runs past the block's end
      {{2, 0, mem, h, 2047}, kInvalidLength},
      {{2048 + 2, 0, mem, h, 0}, kInvalidLength},
  };
  for (const auto& c : cases) {
    Registers r = Do(0x0B, 0, &c.move);
    EXPECT_EQ(r.ax, 0) << int(c.error);
    EXPECT_EQ(r.bx, c.error) << int(c.error);
  }
  MoveBlock edge{2, h, 2046, 0, mem};  // the last word is inside
  EXPECT_EQ(Do(0x0B, 0, &edge).ax, 1);
}

}  // namespace
}  // namespace xms
