// The exercise file of the matching program: which file, where it is, its name, and the
// random draw of the pairs shown on the board. The file itself is read by the .fac format
// library (formats/fac/fac_file.h).
#pragma once

#include <array>
#include <string_view>

#include "formats/fac/fac_file.h"
#include "toolkit/system/text.h"
#include "trialien/board_layout.h"

namespace trialien {

using ElementPair = fac::Pair;  // empty texts for a pair that was not drawn
using PairTable = std::array<ElementPair, kPairCount>;  // pair i is pairs[i - 1]

// The exercise file named on the command line: the last of parameters 1 to n - 1 that is
// not an option; the last parameter is the pupil code by the suite's convention. Empty when
// there are fewer than two parameters or none is a file name.
tk::Str ExerciseFileFromParams();

// An option is a parameter like "/EGA": a "/" and no other one. A path beginning with "/"
// that has a second "/" (an absolute path of this system) is a file name.
bool IsOptionParam(std::string_view param);

struct ExerciseLocation {
  tk::Str path;       // the file to read
  tk::Text<8> name;   // its base name, cut to 8: the score record's key, the help file's name
};
// A name without directory is looked for among the teacher's files, then in the program
// directory (tk::FindDataFile); a name with one is taken as it is. A name without extension
// gets ".fac".
ExerciseLocation CompleteExercisePath(std::string_view path);

// Takes up to ten records out of the pool at random, each once, into `pairs` (cleared
// first). A record is drawn from a start drawn in the first count - 3 entries and pushed
// forward to the next marker, so the first record is a third as likely as most others.
// A pool that does not follow the record shape is drawn safely: a marker's missing element
// line (absent, or another marker) is an empty text, and the draw ends when no marker lies
// at or after the start.
void DrawPairs(tk::StringList& pool, PairTable& pairs);

// fac::ReadPool and DrawPairs. The pool's status: StringList::kTooLarge for a file refused for
// its size (it then gives no pair).
uint16_t DrawPairsFromFile(std::string_view fileName, PairTable& pairs);

}  // namespace trialien
