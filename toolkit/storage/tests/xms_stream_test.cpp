#include "toolkit/storage/xms_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "platform/text/cp437.h"
#include "platform/xms/xms.h"
#include "toolkit/storage/buf_stream.h"
#include "toolkit/storage/extended_memory.h"
#include "toolkit/storage/tests/budget.h"

namespace tk {
namespace {

using test_support::TempDir;

// The values begin 7, 38, 69 and repeat after 256 bytes, so data shifted by any amount that is not
// a multiple of 256 is noticed.
std::string Pattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char(i * 31 + 7);
  return s;
}

class XmsStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(true); }
  // NoDriver leaves the driver switched off, so it is installed again here for whatever runs next.
  void TearDown() override { Restart(true); }
  // Both sides are reset: the driver's pool and the toolkit's own state. Resetting one alone could
  // leave them disagreeing about whether a driver is present.
  static void Restart(bool installed) {
    xms::SetInstalled(installed);
    xms::Reset();
    XmsReset();
  }
  TempDir tmp;
};

TEST_F(XmsStreamTest, TheDriverServices) {
  EXPECT_TRUE(XmsPresent());
  EXPECT_EQ(XmsFreeKb(), xms::kPoolKb);
  uint16_t h = XmsAlloc(100);
  EXPECT_NE(h, 0);
  EXPECT_EQ(xmsError, 0);
  XmsFreeSpace free = XmsQueryFree();
  EXPECT_EQ(free.total, xms::kPoolKb - 100);
  EXPECT_EQ(free.largest, xms::kPoolKb - 100);
  char out[4] = {'a', 'b', 'c', 'd'}, back[4] = {};
  // Handle 0 means ordinary memory, and its offset is then an address. The last argument counts
  // words, so 2 moves the four bytes "abcd".
  XmsMove(0, reinterpret_cast<uintptr_t>(out), h, 10, 2);
  XmsMove(h, 10, 0, reinterpret_cast<uintptr_t>(back), 2);
  EXPECT_EQ(std::string(back, 4), "abcd");
  // A block of 100 KB holds 100 * 512 words. One more runs past its end and the move is refused.
  XmsMove(h, 0, 0, reinterpret_cast<uintptr_t>(back), 100 * 512 + 1);
  EXPECT_EQ(xmsError, xms::kInvalidLength);
  XmsFree(h);
  EXPECT_EQ(xmsError, 0);
  // The handle is already released, so a second release must report an invalid handle.
  XmsFree(h);
  EXPECT_EQ(xmsError, xms::kInvalidHandle);
  EXPECT_EQ(XmsAlloc(xms::kPoolKb + 1), 0);
  EXPECT_EQ(xmsError, xms::kNoMemory);
  XmsRecord version;
  XmsCall(0x00, version);
  EXPECT_EQ(version.ax, 0x0200);
}

TEST_F(XmsStreamTest, NoDriver) {
  Restart(false);
  EXPECT_FALSE(XmsPresent());
  EXPECT_EQ(XmsFreeKb(), 0);
  // The file exists, so the failure can come only from the absent driver. Detail 4092 adds no
  // sentence to the message.
  XmsStream s(tmp.Write("f", "abc"));
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.errorInfo, 4092);
  EXPECT_EQ(s.ErrorText().view(), "Erreur à l'initialisation. "_cp);
  XmsRecord r;
  XmsCall(0x08, r);
  EXPECT_EQ(xmsError, 0x80);
}

TEST_F(XmsStreamTest, BlockSizes) {
  // The block takes bytes / 1024 + 1 kilobytes, rounded down before the addition: 1023 gives 1,
  // 1024 gives 2 and 5000 gives 5. The block is therefore always larger than the data.
  struct Case {
    size_t bytes;
    uint16_t kb;
  } cases[] = {{0, 1}, {1, 1}, {1023, 1}, {1024, 2}, {2048, 3}, {5000, 5}};
  for (const auto& c : cases) {
    std::string data = Pattern(c.bytes);
    XmsStream s(tmp.Write("f", data));
    ASSERT_TRUE(s.Ok()) << c.bytes;
    EXPECT_EQ(s.sizeKb, c.kb) << c.bytes;
    EXPECT_EQ(s.GetSize(), int32_t(c.bytes));
    EXPECT_EQ(s.GetPos(), 0);
    std::string back(c.bytes, '\0');
    s.Read(back.data(), uint32_t(c.bytes));
    EXPECT_EQ(back, data) << c.bytes;
    // Checked while s still holds its block. The check after the loop shows that the destructor
    // returned it.
    EXPECT_EQ(XmsFreeKb(), xms::kPoolKb - c.kb);
  }
  EXPECT_EQ(XmsFreeKb(), xms::kPoolKb);  // every block went back
}

TEST_F(XmsStreamTest, SeekBounds) {
  XmsStream s(tmp.Write("f", Pattern(2048)));
  ASSERT_EQ(s.sizeKb, 3);
  // The limit is the block, not the data: 2048 bytes get 3 KB, so position 3071 is valid although
  // the data ends at 2048. One further is refused with a driver code.
  s.Seek(3 * 1024 - 1);
  EXPECT_TRUE(s.Ok());
  EXPECT_EQ(s.GetPos(), 3 * 1024 - 1);
  s.Seek(-4);
  EXPECT_EQ(s.GetPos(), 0);
  s.Seek(3 * 1024);
  EXPECT_EQ(s.status, 5);
  EXPECT_EQ(s.errorInfo, 0xA7);
  EXPECT_EQ(s.ErrorText().view(), "Erreur XMS. Longueur invalide pour fonction Move."_cp);
}

TEST_F(XmsStreamTest, OddCountsMoveOnlyTheirBytes) {
  std::string data = Pattern(10);
  XmsStream s(tmp.Write("f", data));
  char b[4] = {'k', 'k', 'k', 'k'};
  // Three bytes need two words, and the fourth byte of the second word must not reach the caller's
  // buffer. The letter k in b[3] is the guard.
  s.Read(b, 3);
  EXPECT_EQ(std::string(b, 3), data.substr(0, 3));
  EXPECT_EQ(b[3], 'k');  // the PC wrote one byte more here
  EXPECT_EQ(s.GetPos(), 3);
  // The odd last byte shares a word with byte 6, which has to keep its old value. GetSize() stays
  // at 10 because the write ends inside the data.
  s.Write("XYZ", 3);  // at 3..5; byte 6 must stay
  EXPECT_EQ(s.GetPos(), 6);
  EXPECT_EQ(s.GetSize(), 10);
  s.Seek(0);
  std::string back(10, '\0');
  s.Read(back.data(), 10);
  EXPECT_EQ(back, data.substr(0, 3) + "XYZ" + data.substr(6));
  s.Seek(9);
  // Writing at 9 replaces the last byte and adds one, so the size becomes 11.
  s.Write("AB", 2);  // grows the data
  EXPECT_EQ(s.GetSize(), 11);
  s.Seek(4);
  s.Truncate();
  EXPECT_EQ(s.GetSize(), 4);
  // The last byte of the block cannot be read alone: its word runs past the block.
  s.Seek(1023);
  // Ten bytes got a block of 1 KB, so 1023 is its last byte and the word starting there would need
  // byte 1024. The failed read leaves the position alone.
  s.Read(b, 1);
  EXPECT_EQ(s.status, 5);
  EXPECT_EQ(s.errorInfo, 0xA7);
  EXPECT_EQ(s.GetPos(), 1023);
}

TEST_F(XmsStreamTest, NotEnoughExtendedMemory) {
  // Leaves 2 KB free, one less than the stream needs. The shortage is noticed before the driver is
  // asked, giving status 1 and not a driver code.
  uint16_t most = XmsAlloc(xms::kPoolKb - 2);
  ASSERT_NE(most, 0);
  XmsStream s(tmp.Write("f", Pattern(2048)));  // needs 3 KB
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.errorInfo, 4092);
  XmsFree(most);

  // Enough in total but not in one piece: the driver refuses the block.
  uint16_t a = XmsAlloc(8000), b = XmsAlloc(2), c = XmsAlloc(8000);
  // Takes what remains after 8000 + 2 + 8000. Releasing a and c then leaves two free pieces of
  // 8000 KB, kept apart by b.
  uint16_t d = XmsAlloc(xms::kPoolKb - 16002);
  XmsFree(a);
  XmsFree(c);
  ASSERT_EQ(XmsQueryFree().largest, 8000);
  ASSERT_EQ(XmsQueryFree().total, 16000);
  // The stream needs 8501 KB, which is below the 16000 free in total but above the largest piece.
  // The check on the total passes and the driver's refusal is reported with status 5.
  XmsStream big(tmp.Write("big", Pattern(8500 * 1024)));
  EXPECT_EQ(big.status, 5);
  EXPECT_EQ(big.errorInfo, 0xA0);
  EXPECT_EQ(big.ErrorText().view(), "Erreur XMS. Plus de mémoire étendue disponible."_cp);
  XmsFree(b);
  XmsFree(d);
}

TEST_F(XmsStreamTest, FileFailures) {
  XmsStream missing(tmp / "absent.pcx");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errorInfo, 2);
  // The detail is 2, as for a DOS file, but this stream's message does not add the DOS sentence.
  EXPECT_EQ(missing.ErrorText().view(), "Erreur à l'initialisation. "_cp);
  {
    MemoryBudget none(0);
    XmsStream starved(tmp.Write("f", "abc"));
    EXPECT_EQ(starved.status, 1);
    EXPECT_EQ(starved.errorInfo, 4095);
    EXPECT_EQ(starved.ErrorText().view(), "Erreur à l'initialisation. Mémoire insuffisante. "_cp);
  }
  // Neither failure may leave a block allocated.
  EXPECT_EQ(XmsFreeKb(), xms::kPoolKb);
}

TEST_F(XmsStreamTest, UnderABufferedStream) {
  std::string data = Pattern(40000);
  BufStream s(MakeOwned<XmsStream>(tmp.Write("pic.pcx", data)), 16384);
  ASSERT_TRUE(s.Ok());
  std::string back;
  char b[999];
  while (s.GetPos() < s.GetSize()) {
    uint32_t n = uint32_t(std::min<int32_t>(999, s.GetSize() - s.GetPos()));
    s.Read(b, n);
    back.append(b, n);
  }
  EXPECT_TRUE(s.Ok());
  EXPECT_EQ(back, data);
}

TEST(XmsErrorTextTest, Texts) {
  struct Case {
    uint8_t code;
    std::string_view text;
  } cases[] = {
      {0x80, "Fonction appelée inconnue."_cp},
      {0x81, "Ram disk VDISK détecté."_cp},
      {0x8F, "Erreur irratrapable."_cp},
      {0xA1, "Tous les Handles sont pris."_cp},
      {0xA8, "Recouvrement interdit."_cp},
      {0xAD, "L'UMB ne peut pas être bloqué."_cp},
      {0xB2, "Adresse du segment UMB invalide."_cp},
      {0x00, ""},
      {0x83, ""},
      {0xAF, ""},
  };
  // Codes without a text give an empty string. The cast makes a failure print the code as a
  // number, since uint8_t would print as a character.
  for (const auto& c : cases) EXPECT_EQ(XmsErrorText(c.code).view(), c.text) << int(c.code);
}

}  // namespace
}  // namespace tk
