// The exercise file of the fractions program: where it is, and the points each exercise
// is worth. The file itself is read by the series format library
// (formats/series/series_file.h), whose names are used here as the program's own.
#pragma once

#include <cstdint>
#include <string>

#include "formats/series/series_file.h"

namespace fraction {

using series::ExerciseRecord;
using series::ExerciseTable;
using series::kMaxExercises;
using series::LoadExercises;
using series::LoadFailureCode;
using series::LoadFailureText;
using series::LoadResult;
using series::ParseWhole;
using series::ReadWhole;
using series::SeriesLine;
using series::SeriesLineObserver;

// The points one exercise of the series is worth (set once the series is read).
extern int16_t pointsPerExercise;

// The smallest p with p x count >= 100. pre: 1 <= count.
int16_t PointsFor(int count);

// The series: the first parameter when there are at least two parameters, else
// "FRACTION.DAT"; "/EGA" and "/VGA" choose the screen and are not counted. A name with a
// folder is taken as that path; a name alone is found among the teacher's files, then in
// the program directory (tk::FindDataFile).
std::string ExerciseFileName();

// The folder of the series being played (ending with '/'): its pictures and its help are
// looked for there first. Empty before a series is read.
extern std::string seriesFolder;

// Where a file the series names (a picture) is read: beside the series first.
std::string SeriesDataFile(std::string_view name);

}  // namespace fraction
