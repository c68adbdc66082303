// The checker's own use of memory: whatever allocation the service refuses, a series check
// gives back every block it took.
#include "teacher/checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "toolkit/system/memory.h"

namespace teacher {
namespace {

TEST(Checks, ASeriesCheckGivesBackEveryBlockWhateverAllocationFails) {
  test_support::TempDir dir;
  const std::string picture = std::string(SUITE_BIN_DIR) + "/f01.pcx";
  ASSERT_TRUE(std::filesystem::exists(picture));
  std::filesystem::copy_file(picture, dir / "f01.pcx");
  const std::string series = dir.Write("serie.dat", "F=f01.pcx\r\nQ=question\r\nN=1\r\nD=2\r\n");
  const std::string programDir = dir.path().string() + "/";
  // Unlimited, the picture is read whole and found sound.
  EXPECT_TRUE(CheckSeries(series, "serie.dat", programDir).empty());

  // Every budget up to well past the picture's stream and its buffer, a word at a time, so
  // that each allocation of the check in turn is the one refused.
  const size_t before = tk::BytesInUse();
  bool cleanAtLast = false;
  for (size_t room = 0; room <= 16384 && !cleanAtLast; room += 8) {
    tk::SetMemoryBudget(before + room);
    cleanAtLast = CheckSeries(series, "serie.dat", programDir).empty();
    tk::SetMemoryBudget(std::nullopt);
    ASSERT_EQ(tk::BytesInUse(), before) << "with room for " << room << " bytes";
  }
  EXPECT_TRUE(cleanAtLast) << "the budgets did not reach the whole check";
}

}  // namespace
}  // namespace teacher
