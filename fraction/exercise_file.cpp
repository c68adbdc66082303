#include "fraction/exercise_file.h"

#include <vector>

#include "platform/platform.h"
#include "toolkit/shell/exercise_shell.h"
#include "toolkit/system/files.h"

namespace fraction {

int16_t pointsPerExercise = 0;
std::string seriesFolder;

int16_t PointsFor(int count) {
  // The division rounds down and the loop makes up the difference: 3 exercises give 33, then 34
  // since 99 is short of 100; 20 give 5 at once. A count of 0 would divide by zero.
  int p = 100 / count;
  while (p * count < 100) ++p;
  return int16_t(p);
}

std::string ExerciseFileName() {
  std::vector<std::string> params;
  for (int i = 1; i <= platform::ParamCount(); ++i)
    if (std::string p = platform::ParamStr(i); !tk::IsScreenOption(p)) params.push_back(p);
  const std::string name = params.size() >= 2 ? params.front() : "FRACTION.DAT";
  return name.find('/') != std::string::npos ? name : tk::FindDataFile(name);
}

std::string SeriesDataFile(std::string_view name) { return tk::FindDataFile(name, seriesFolder); }

}  // namespace fraction
