// The checks of verifie: what a pupil would meet in an exercise file of the matching
// program or a series of the fractions program, found with the programs' own readers.
#pragma once

#include <string>
#include <vector>

#include "toolkit/system/files.h"

namespace teacher {

// One problem, shown as "FILE:LINE: message". Problems of a whole file are on line 1.
struct Finding {
  std::string file;  // as named to the user (UTF-8)
  int line = 1;
  std::string message;  // French, UTF-8
};

enum class FileKind { Matching, Series, Unknown };

// By the extension (".fac", ".dat", any case), else by what the file holds: a marker line
// makes an exercise file, an "F" line a series. `path`: code page 437.
FileKind KindOf(const std::string& path);

// What keeps the programs from reading a text file, or spoils it whole: its size, its
// encoding (also told by the two checks below). Empty when none.
std::vector<Finding> CheckText(const std::string& path, const std::string& shown);

// `path` is code page 437, `shown` the name to print.
std::vector<Finding> CheckMatching(const std::string& path, const std::string& shown);
// Pictures are looked for as fraction looks for them: beside the series, then in
// `teacherDir` (the class folder's Exercices/ when the programs are started in it, as
// tk::TeacherDir; empty: none), then in `programDir` (where the programs and their bundled
// pictures are).
std::vector<Finding> CheckSeries(const std::string& path, const std::string& shown,
                                 const std::string& programDir,
                                 const std::string& teacherDir = tk::TeacherDir);

// Where a series' picture is found (code page 437 path), or empty.
std::string FindPicture(const std::string& seriesPath, const std::string& picture,
                        const std::string& programDir,
                        const std::string& teacherDir = tk::TeacherDir);

}  // namespace teacher
