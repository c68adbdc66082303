#include "toolkit/storage/buf_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "platform/text/cp437.h"
#include "toolkit/storage/dos_stream.h"
#include "toolkit/storage/tests/budget.h"
#include "toolkit/storage/tests/memory_stream.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

using test_support::TempDir;

// The byte at offset p is the last digit of p, so expected text follows from the position: offset
// 95 holds '5'.
std::string Digits(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char('0' + i % 10);
  return s;
}

// `where` names the operation in the failure message, which is needed when the check runs inside a
// long loop.
void ExpectInvariant(const BufStream& s, const std::string& where) {
  EXPECT_LE(s.BufferPos(), s.BufferEnd()) << where;
  EXPECT_LE(s.BufferEnd(), s.BufferSize()) << where;
}

TEST(BufStreamTest, LimitsOfTheBuffer) {
  auto* base = new MemoryStream(Digits(30000));
  BufStream s(Owned<Stream>(base), 16384);
  std::vector<char> big(20000, 'k');
  s.Read(big.data(), 20000);
  EXPECT_EQ(s.status, 5);
  EXPECT_EQ(s.errorInfo, 4094);
  EXPECT_EQ(s.ErrorText().view(), "Erreur générale. Sortie des limites. "_cp);
  EXPECT_EQ(big[0], 0);  // a refused read gives zeros

  BufStream w(MakeOwned<MemoryStream>(), 16);
  w.Write(big.data(), 17);
  EXPECT_EQ(w.status, 5);
  EXPECT_EQ(w.errorInfo, 4094);
}

TEST(BufStreamTest, ReadingPastTheEnd) {
  TempDir tmp;
  tmp.Write("hundred", Digits(100));
  BufStream s(MakeOwned<DosStream>(tmp / "hundred", DosStream::kOpenRead), 16384);
  s.Seek(95);
  char b[10];
  std::memset(b, 'k', sizeof b);
  s.Read(b, 10);
  EXPECT_TRUE(s.Ok());
  EXPECT_EQ(std::string(b, 5), "56789");
  EXPECT_EQ(std::string(b + 5, 5), std::string(5, '\0'));  // what the buffer holds there
  EXPECT_EQ(s.GetPos(), 100);
  ExpectInvariant(s, "past the end");
}

TEST(BufStreamTest, SeekInsideTheBufferStaysInMemory) {
  auto* base = new MemoryStream(Digits(100));
  BufStream s(Owned<Stream>(base), 32);
  char b[4];
  s.Read(b, 4);  // loads 0..31
  int reads = base->reads, seeks = base->seeks;
  for (int32_t pos : {0, 10, 31, 32, 3}) {
    s.Seek(pos);
    EXPECT_EQ(s.GetPos(), pos);
  }
  s.Read(b, 4);
  EXPECT_EQ(std::string(b, 4), "3456");
  EXPECT_EQ(base->reads, reads);
  EXPECT_EQ(base->seeks, seeks);
  s.Seek(50);  // outside: reloads from there
  EXPECT_GT(base->seeks, seeks);
  EXPECT_EQ(s.BufferStart(), 50);
  s.Read(b, 2);
  EXPECT_EQ(std::string(b, 2), "01");
  s.Seek(-7);  // counts as 0
  EXPECT_EQ(s.GetPos(), 0);
  EXPECT_EQ(s.BufferStart(), 0);
}

// Reads and writes of all sizes at many positions, against a model of the file, with the
// buffer's invariant checked after every operation.
TEST(BufStreamTest, AcrossBufferBoundaries) {
  TempDir tmp;
  std::string model = Digits(200);
  tmp.Write("data", model);
  {
    BufStream s(MakeOwned<DosStream>(tmp / "data", DosStream::kOpenReadWrite), 16);
    uint32_t seed = 7;
    auto next = [&](uint32_t n) {
      seed = seed * 1103515245 + 12345;
      return (seed >> 16) % n;
    };
    int32_t pos = 0;
    for (int step = 0; step < 2000; ++step) {
      std::string where = "step " + std::to_string(step) + " at " + std::to_string(pos);
      switch (next(4)) {
        case 0: {
          pos = int32_t(next(uint32_t(model.size()) + 8));  // sometimes past the end
          s.Seek(pos);
          break;
        }
        case 1: {
          uint32_t n = next(17);
          char b[16];
          s.Read(b, n);
          int32_t have = std::max<int32_t>(0, std::min<int32_t>(int32_t(n), int32_t(model.size()) - pos));
          ASSERT_EQ(std::string(b, size_t(have)), model.substr(size_t(pos), size_t(have))) << where;
          pos += have;
          break;
        }
        default: {
          uint32_t n = next(17);
          std::string bytes(n, char('A' + next(26)));
          s.Write(bytes.data(), n);
          if (model.size() < size_t(pos) + n) model.resize(size_t(pos) + n, '\0');
          model.replace(size_t(pos), n, bytes);
          pos += int32_t(n);
          break;
        }
      }
      ASSERT_TRUE(s.Ok()) << where;
      ASSERT_EQ(s.GetPos(), pos) << where;
      ExpectInvariant(s, where);
      if (step % 250 == 0) {
        ASSERT_EQ(s.GetSize(), int32_t(model.size())) << where;
      }
    }
  }  // destroying flushes and closes
  EXPECT_EQ(tmp.Read("data"), model);
}

TEST(BufStreamTest, FlushAndTruncate) {
  auto* base = new MemoryStream(Digits(50));
  BufStream s(Owned<Stream>(base), 16);
  s.Seek(10);
  s.Write("ab", 2);
  EXPECT_EQ(base->data.substr(10, 2), "01");  // still in the buffer
  EXPECT_EQ(s.GetSize(), 50);                 // which flushes
  EXPECT_EQ(base->data.substr(10, 2), "ab");
  s.Seek(20);
  s.Write("cd", 2);
  s.Truncate();
  EXPECT_EQ(base->data, Digits(20).replace(10, 2, "ab") + "cd");
  EXPECT_EQ(s.GetPos(), 22);
  EXPECT_EQ(s.BufferStart(), 22);
  EXPECT_EQ(s.BufferEnd(), 0);
  s.Write("e", 1);
  s.Flush();
  EXPECT_EQ(base->data.size(), 23u);
}

TEST(BufStreamTest, Failures) {
  size_t before = BytesInUse();
  {
    auto* base = new MemoryStream("abc");
    MemoryBudget none(0);
    BufStream s(Owned<Stream>(base), 16384);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.errorInfo, 4095);
    EXPECT_EQ(s.ErrorText().view(), "Erreur à l'initialisation. Mémoire insuffisante. "_cp);
  }
  EXPECT_EQ(BytesInUse(), before);  // the base went with it

  BufStream none(nullptr, 16);
  EXPECT_FALSE(none.Ok());
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.GetSize(), 0);
  EXPECT_EQ(none.ErrorText().view(), "");

  TempDir tmp;
  BufStream missing(MakeOwned<DosStream>(tmp / "absent", DosStream::kOpenRead), 16);
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.ErrorText().view(), "Erreur à l'initialisation. Fichier non trouvé."_cp);
  char b[3] = {'k', 'k', 'k'};
  missing.Read(b, 3);
  EXPECT_EQ(std::string(b, 3), "kkk");  // a failed stream moves nothing

  auto* failing = new MemoryStream(Digits(40));
  failing->failReadAfter = 0;
  BufStream s(Owned<Stream>(failing), 16);
  s.Read(b, 3);  // the load fails: zeros
  EXPECT_EQ(std::string(b, 3), std::string(3, '\0'));
  EXPECT_FALSE(s.Ok());
  EXPECT_EQ(s.ErrorText().view(), "Erreur en cours d'utilisation. "_cp);
  ExpectInvariant(s, "after a failed load");
}

}  // namespace
}  // namespace tk
