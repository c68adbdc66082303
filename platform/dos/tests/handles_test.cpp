/*
 * Exercises the handle calls on real files: moving and cutting, the access modes, the error codes
 * and the time stamps. Results are checked through the handle and, after closing, also by reading
 * the file from outside. The last test covers the packed time format without any file.
 */
#include "platform/dos/handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dos/errors.h"
#include "platform/dos/file_time.h"
#include "platform/dos/find.h"
#include "tests/support/temp_dir.h"

namespace dos {
namespace {

using test_support::TempDir;

// Reads from the current position. Read goes on until the file ends or `max` is reached, so one
// call returns the whole rest of a small file.
std::string ReadAll(Handle h, uint32_t max = 4096) {
  std::string out(max, '\0');
  uint32_t done = 0;
  EXPECT_EQ(Read(h, out.data(), max, done), 0);
  out.resize(done);
  return out;
}

TEST(HandlesTest, WriteSeekReadTruncate) {
  TempDir tmp;
  Handle h = 0;
  ASSERT_EQ(Create(tmp / "data.bin", h), 0);
  EXPECT_GE(h, 5);  // 0-4 are the standard devices
  uint32_t done = 0;
  ASSERT_EQ(Write(h, "0123456789", 10, done), 0);
  EXPECT_EQ(done, 10u);
  int32_t pos = -1, size = -1;
  // -3 from the end of 10 bytes is position 7, leaving "789"; 0 from the end is 10, where nothing
  // is left to read.
  struct Case {
    int32_t offset;
    Origin origin;
    int32_t expected;
    std::string rest;
  } cases[] = {
      {0, Origin::Start, 0, "0123456789"},
      {4, Origin::Start, 4, "456789"},
      {-3, Origin::End, 7, "789"},
      {0, Origin::End, 10, ""},
  };
  // Each read leaves the position at the end, so every case also shows that Seek does not depend
  // on where the last one stopped.
  for (const auto& c : cases) {
    ASSERT_EQ(Seek(h, c.offset, c.origin, pos), 0) << c.offset;
    EXPECT_EQ(pos, c.expected) << c.offset;
    EXPECT_EQ(ReadAll(h), c.rest) << c.offset;
  }
  ASSERT_EQ(Seek(h, 2, Origin::Start, pos), 0);
  // 2 from the start plus 3 gives 5, and Truncate cuts exactly there.
  ASSERT_EQ(Seek(h, 3, Origin::Current, pos), 0);
  EXPECT_EQ(pos, 5);
  ASSERT_EQ(Truncate(h), 0);
  ASSERT_EQ(FileSize(h, size), 0);
  EXPECT_EQ(size, 5);
  // Past the end: the gap reads as zeros, as on DOS.
  ASSERT_EQ(Seek(h, 8, Origin::Start, pos), 0);
  // The file has 5 bytes and the position is 8: bytes 5 to 7 become the gap, X is byte 8 and the
  // size 9.
  ASSERT_EQ(Write(h, "X", 1, done), 0);
  ASSERT_EQ(FileSize(h, size), 0);
  EXPECT_EQ(size, 9);
  EXPECT_EQ(Seek(h, -1, Origin::Start, pos), kSeekError);
  EXPECT_EQ(Close(h), 0);
  // The length is given because the text contains zero bytes, at which a plain C string would end.
  EXPECT_EQ(tmp.Read("data.bin"), std::string("01234\0\0\0X", 9));
}

TEST(HandlesTest, OpenModes) {
  TempDir tmp;
  tmp.Write("text.txt", "abc");
  Handle h = 0;
  uint32_t done = 0;
  ASSERT_EQ(Open(tmp / "text.txt", Access::Read, h), 0);
  EXPECT_EQ(ReadAll(h), "abc");
  // The handle is known but was opened for reading; the host's EBADF must come out as access
  // denied, not as an invalid handle.
  EXPECT_EQ(Write(h, "x", 1, done), kAccessDenied);  // not open for writing
  Close(h);
  ASSERT_EQ(Open(tmp / "text.txt", Access::Write, h), 0);
  // Opening for writing does not empty the file: only the first byte changes, and "abc" becomes
  // "Xbc".
  ASSERT_EQ(Write(h, "X", 1, done), 0);
  Close(h);
  ASSERT_EQ(Open(tmp / "text.txt", Access::ReadWrite, h), 0);
  EXPECT_EQ(ReadAll(h), "Xbc");
  Close(h);
  // Creating an existing file empties it.
  ASSERT_EQ(Create(tmp / "TEXT.TXT", h), 0);
  Close(h);
  EXPECT_EQ(tmp.Read("text.txt"), "");
  SearchRec rec;
  // The entries come as ".", ".." and then the file; a second file made by Create would show up
  // before the search ends.
  EXPECT_EQ(FindFirst(tmp / "*", kAnyFile, rec), 0);
  EXPECT_EQ(rec.name, ".");
  EXPECT_EQ(FindNext(rec), 0);
  EXPECT_EQ(FindNext(rec), 0);
  EXPECT_EQ(rec.name, "text.txt");  // no second file under the other case
  EXPECT_EQ(FindNext(rec), kNoMoreFiles);
}

TEST(HandlesTest, Errors) {
  TempDir tmp;
  tmp.MakeDir("dir");
  tmp.Write("locked.txt", "keep");
  tmp.ReadOnly("locked.txt");
  Handle h = 0;
  // A file used as a directory is a missing path, like a missing directory. The read-only file
  // still opens for reading, and access 7 is none of the three modes.
  struct Case {
    std::string path;
    Access access;
    int code;
  } cases[] = {
      {tmp / "missing.txt", Access::Read, kFileNotFound},
      {tmp / "nodir/file.txt", Access::Read, kPathNotFound},
      {tmp / "locked.txt/x", Access::Read, kPathNotFound},
      {tmp / "dir", Access::Read, kAccessDenied},
      {tmp / "locked.txt", Access::Write, kAccessDenied},
      {tmp / "locked.txt", Access::ReadWrite, kAccessDenied},
      {tmp / "locked.txt", Access::Read, kOk},
      {tmp / "locked.txt", Access(7), kInvalidAccessCode},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Open(c.path, c.access, h), c.code) << c.path << " " << int(c.access);
    if (c.code == kOk) Close(h);
  }
  EXPECT_EQ(Create(tmp / "locked.txt", h), kAccessDenied);
  // The refusal has to come before the file is emptied, so the content is checked as well as the
  // code.
  EXPECT_EQ(tmp.Read("locked.txt"), "keep");
  EXPECT_EQ(Create(tmp / "dir", h), kAccessDenied);
  EXPECT_EQ(Create(tmp / "nodir/new.txt", h), kPathNotFound);

  ASSERT_EQ(Open(tmp / "locked.txt", Access::Read, h), 0);
  EXPECT_EQ(Close(h), 0);
  EXPECT_EQ(Close(h), kInvalidHandle);
  // Not 0, so that the check below proves Read resets it even for a bad handle.
  uint32_t done = 99;
  char c;
  EXPECT_EQ(Read(h, &c, 1, done), kInvalidHandle);
  EXPECT_EQ(done, 0u);
  // Descriptors that these services did not open are not theirs to use.
  EXPECT_EQ(Write(2, "x", 1, done), kInvalidHandle);
  EXPECT_EQ(Close(0), kInvalidHandle);
}

// Linux's /dev/full fails writes with ENOSPC. It can be opened because it is a character device,
// not one of the kinds that Adopt refuses.
TEST(HandlesTest, AFullDiskIsAWriteFault) {
  Handle h = 0;
  ASSERT_EQ(Open("/dev/full", Access::Write, h), 0);
  uint32_t done = 0;
  EXPECT_EQ(Write(h, "abc", 3, done), kWriteFault);
  EXPECT_EQ(done, 0u);
  Close(h);
}

TEST(HandlesTest, FileTime) {
  TempDir tmp;
  Handle h = 0;
  ASSERT_EQ(Create(tmp / "stamp", h), 0);
  uint32_t stamp = PackTime({2024, 3, 15, 13, 45, 30});
  // The upper half is the date: 44 years after 1980, month 3, day 15 give 586Fh. The lower half is
  // the time: 13 hours, 45 minutes and 30 / 2 = 15 give 6DAFh.
  EXPECT_EQ(stamp, 0x586F6DAFu);
  ASSERT_EQ(SetFileTime(h, stamp), 0);
  uint32_t back = 0;
  ASSERT_EQ(GetFileTime(h, back), 0);
  EXPECT_EQ(back, stamp);
  Close(h);
  // Cleared so that the query by path cannot pass on the value left by the handle.
  back = 0;
  ASSERT_EQ(GetFileTime(tmp / "STAMP", back), 0);
  EXPECT_EQ(back, stamp);
  EXPECT_EQ(GetFileTime(tmp / "none", back), kFileNotFound);
}

TEST(FileTimeTest, PackAndUnpack) {
  // 59 seconds are stored as 29 steps and come back as 58. Fields out of range go to the nearest
  // limit: month 13 becomes 12, day 40 becomes 31 and hour 25 becomes 23.
  struct Case {
    DateTime in, out;
  } cases[] = {
      {{2024, 3, 15, 13, 45, 30}, {2024, 3, 15, 13, 45, 30}},
      {{1980, 1, 1, 0, 0, 0}, {1980, 1, 1, 0, 0, 0}},
      {{2107, 12, 31, 23, 59, 59}, {2107, 12, 31, 23, 59, 58}},  // two-second steps
      {{1975, 6, 1, 10, 0, 0}, {1980, 6, 1, 10, 0, 0}},          // years are clamped
      {{2000, 13, 40, 25, 61, 0}, {2000, 12, 31, 23, 59, 0}},
  };
  for (const auto& c : cases) {
    DateTime got = UnpackTime(PackTime(c.in));
    EXPECT_EQ(got, c.out) << c.in.year << "-" << c.in.month << "-" << c.in.day;
  }
  EXPECT_EQ(PackSystemTime(0), PackTime({}));  // 1970 is before DOS time
  // An even number of seconds survives the two-second steps, so the round trip must be exact.
  std::time_t t = SystemTimeOf(PackTime({2010, 7, 14, 9, 30, 0}));
  EXPECT_EQ(UnpackTime(PackSystemTime(t)), (DateTime{2010, 7, 14, 9, 30, 0}));
}

}  // namespace
}  // namespace dos
