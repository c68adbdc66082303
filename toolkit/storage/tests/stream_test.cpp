#include "toolkit/storage/stream.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "platform/text/cp437.h"
#include "toolkit/storage/dos_stream.h"
#include "toolkit/storage/tests/budget.h"
#include "toolkit/storage/tests/memory_stream.h"

namespace tk {
namespace {

using test_support::TempDir;

TEST(StreamTest, TheFirstErrorStays) {
  MemoryStream s;
  EXPECT_TRUE(s.Ok());
  // The second call must change neither field, since mixing the status of one failure with the
  // detail of another would give a false message.
  s.Error(2, 30);
  s.Error(5, 4094);
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.errorInfo, 30);
  EXPECT_FALSE(s.Ok());
}

TEST(StreamTest, StatusTexts) {
  // The status picks the first sentence and the info may add a second: 4095 adds the memory text
  // and 4094 the limits text, while 2 and 4092 add nothing. Status 6 has no sentence of its own,
  // so the memory text stands alone.
  struct Case {
    uint16_t status, info;
    std::string_view text;
  } cases[] = {
      {0, 0, ""},
      {1, 2, "Erreur à l'initialisation. "_cp},
      {1, 4095, "Erreur à l'initialisation. Mémoire insuffisante. "_cp},
      {2, 0, "Erreur en cours d'utilisation. "_cp},
      {3, 0, "Erreur en cours d'utilisation. "_cp},
      {4, 0, "Erreur à la fermeture. "_cp},
      {5, 4094, "Erreur générale. Sortie des limites. "_cp},
      {5, 4092, "Erreur générale. "_cp},
      {6, 4095, "Mémoire insuffisante. "_cp},
  };
  for (const auto& c : cases) {
    // A fresh stream for each case, because the first error would block the later ones.
    MemoryStream s;
    s.Error(c.status, c.info);
    EXPECT_EQ(s.ErrorText().view(), c.text) << c.status << "/" << c.info;
  }
}

TEST(StreamTest, DosErrorTexts) {
  // Codes without a text, here 0, 14, 32 and 4095, give an empty string. The 4095 text belongs to
  // the stream's own message, not to this table.
  struct Case {
    uint16_t code;
    std::string_view text;
  } cases[] = {
      {0, ""},
      {1, "Numéro de fonction invalide."_cp},
      {2, "Fichier non trouvé."_cp},
      {3, "Chemin non trouvé."_cp},
      {5, "Accès refusé."_cp},
      {12, "Code d'accès incorrect."_cp},
      {14, ""},
      {16, "Tentative de destruction du répertoire courant."_cp},
      {19, "Disque protégé contre l'écriture."_cp},
      {25, "Erreur de positionnement du pointeur de fichier."_cp},
      {29, "Erreur d'écriture."_cp},
      {31, "Erreur liée au matériel."_cp},
      {32, ""},
      {4095, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DosErrorText(c.code).view(), c.text) << c.code;
}

TEST(DosStreamTest, AMissingFile) {
  TempDir tmp;
  // Opening fails in the constructor, which leaves handle 0 and detail 2, file not found. The
  // calls that follow must cope with a stream that has no file.
  DosStream s(tmp / "absent.pcx", DosStream::kOpenRead);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.errorInfo, 2);
  EXPECT_EQ(s.handle, 0);
  EXPECT_EQ(s.GetPos(), -1);
  EXPECT_EQ(s.GetSize(), 0);
  // Four letters with no terminating zero, hence the explicit length when the string is built
  // below.
  char buffer[4] = {'k', 'e', 'e', 'p'};
  s.Read(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "keep");
  EXPECT_EQ(s.ErrorText().view(), "Erreur à l'initialisation. Fichier non trouvé."_cp);

  // Here the directory is what is absent, and that gives 3, path not found, instead of 2.
  DosStream noDir(tmp / "absent/x.pcx", DosStream::kOpenRead);
  EXPECT_EQ(noDir.errorInfo, 3);
  DosStream code14(tmp / "absent.pcx", DosStream::kOpenRead);
  // 14 has no DOS text, so the message ends after its first sentence.
  code14.errorInfo = 14;
  EXPECT_EQ(code14.ErrorText().view(), "Erreur à l'initialisation. "_cp);
}

TEST(DosStreamTest, ReadWriteSeekTruncate) {
  TempDir tmp;
  {
    DosStream s(tmp / "out.bin", DosStream::kCreate);
    ASSERT_TRUE(s.Ok());
    EXPECT_NE(s.handle, 0);
    EXPECT_EQ(s.dirPart.view(), tmp.path().string() + "/");
    EXPECT_EQ(s.namePart.view(), "out");
    EXPECT_EQ(s.extPart.view(), ".bin");
    s.Write("0123456789", 10);
    EXPECT_EQ(s.GetPos(), 10);
    EXPECT_EQ(s.GetSize(), 10);
    s.Seek(-5);  // counts as 0
    EXPECT_EQ(s.GetPos(), 0);
    char b[16] = {};
    s.Seek(7);
    s.Read(b, 16);  // fewer bytes at the end is no failure
    EXPECT_TRUE(s.Ok());
    EXPECT_EQ(std::string(b), "789");
    s.Seek(4);
    s.Truncate();
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_TRUE(s.Ok());
  }
  EXPECT_EQ(tmp.Read("out.bin"), "0123");
  DosStream read(tmp / "OUT.BIN", DosStream::kOpenRead);
  ASSERT_TRUE(read.Ok());
  read.Write("x", 1);
  EXPECT_EQ(read.status, 3);
  EXPECT_EQ(read.errorInfo, 5);

  DosStream both(tmp / "out.bin", DosStream::kOpenReadWrite);
  both.Seek(4);
  both.Write("45", 2);
  EXPECT_EQ(both.GetSize(), 6);
}

TEST(DosStreamTest, ModesAndAFullDisk) {
  TempDir tmp;
  tmp.Write("f", "");
  // Both modes fail before the file matters, with different details: 12 for a bad access code and
  // 1 for a bad function number.
  DosStream badAccess(tmp / "f", 0x3D07);
  EXPECT_EQ(badAccess.status, 1);
  EXPECT_EQ(badAccess.errorInfo, 12);
  DosStream badFunction(tmp / "f", 0x4100);
  EXPECT_EQ(badFunction.errorInfo, 1);

  // On Linux this device opens normally and rejects writes for lack of space, which imitates a
  // full disk.
  DosStream full("/dev/full", DosStream::kOpenWrite);
  ASSERT_TRUE(full.Ok());
  full.Write("abc", 3);  // the PC did not see a short write; a lost write is a failure
  EXPECT_EQ(full.status, 3);
  EXPECT_EQ(full.errorInfo, 29);
  EXPECT_EQ(full.ErrorText().view(), "Erreur en cours d'utilisation. Erreur d'écriture."_cp);
}

TEST(StreamTest, CopyFrom) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += char('a' + i % 26);
  // Copying starts at the source's current position. Asking for more than remains is no error:
  // from 4990 of 5000 bytes, a request for 50 copies 10.
  struct Case {
    int32_t start, count;
    size_t copied;
  } cases[] = {{0, 5000, 5000}, {0, 100000, 5000}, {1000, 2500, 2500}, {4990, 50, 10}, {0, 0, 0}};
  for (const auto& c : cases) {
    MemoryStream source(bytes), target;
    source.Seek(c.start);
    target.CopyFrom(source, c.count);
    EXPECT_TRUE(target.Ok());
    EXPECT_EQ(target.data, bytes.substr(size_t(c.start), c.copied)) << c.start << "+" << c.count;
  }
  MemoryStream failing(bytes), target;
  // The first read succeeds and the second fails. One block of 2048 bytes has then reached the
  // target, which takes over the source's status and detail.
  failing.failReadAfter = 1;
  target.CopyFrom(failing, 5000);
  EXPECT_EQ(target.status, 2);
  EXPECT_EQ(target.errorInfo, 30);
  EXPECT_EQ(target.data.size(), 2048u);  // the block that could not be read is not written

  MemoryStream source(bytes), starved;
  {
    // The copy needs a block of memory for its buffer. Without one it sets the error on the target
    // before anything is copied.
    MemoryBudget none(0);
    starved.CopyFrom(source, 10);
  }
  EXPECT_EQ(starved.status, 5);
  EXPECT_EQ(starved.errorInfo, 4095);
  EXPECT_EQ(starved.ErrorText().view(), "Erreur générale. Mémoire insuffisante. "_cp);
}

}  // namespace
}  // namespace tk
