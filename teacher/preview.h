// The preview of verifie: the boards and exercise screens drawn by the real programs,
// run headless with a fixed seed in a throw-away class folder, as a pupil will see them.
#pragma once

#include <string>
#include <vector>

#include "teacher/checks.h"

namespace teacher {

struct PreviewPlace {
  std::string outDir;      // where the pictures go (code page 437)
  std::string programs;    // the folder of the programs, ending with '/'
  std::string programDir;  // the programs' own data folder, as they find it, ending with '/'
  int seed = 1;            // of the draw: another seed shows another board
  int onlyExercise = 0;    // of a series: only this screen (from 1); 0: every one
  // verifie's own: each screen of a series with its expected answer typed in the fields,
  // `draws` boards of an exercise file (seeds seed, seed + 1, ...), and its help pages as
  // the viewer shows them.
  bool withAnswers = false;
  int draws = 1;
  bool withHelp = false;
};

// Writes OUT/NAME.png, the board of the exercise file (then NAME-tirage-2.png ... for more
// draws, NAME-aide-1.png ... for its help pages). False with a French reason.
bool PreviewMatching(const std::string& path, const PreviewPlace& place,
                     std::vector<std::string>& written, std::string& why);
// Writes OUT/NAME-01.png ..., a screen for each exercise of the series (or only the one
// the place names), each answered right to reach the next.
bool PreviewSeries(const std::string& path, const PreviewPlace& place,
                   std::vector<std::string>& written, std::string& why);

// The path that leads from the directory `from` to `to` (both full, code page 437).
std::string RelativePath(const std::string& from, const std::string& to);

}  // namespace teacher
