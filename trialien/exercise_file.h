// The exercise file of the matching program: which file, where it is, its name, and the
// random draw of the pairs shown on the board.
//
// File format: lines of text; every blank is removed from every line; empty lines and
// comment lines (beginning with "{" not followed by "#") are dropped; what remains is a
// pool of three-line records: a marker line beginning with "{#", the left element's text
// (white card) and the right element's text (yellow card).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "toolkit/storage/string_list.h"
#include "toolkit/system/text.h"

namespace trialien {

inline constexpr int kPairCount = 10;

struct ElementPair {
  tk::Str left, right;  // empty for a pair that was not drawn
};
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
// A name without directory is looked for in `programDir` (ending with "/"); a name without
// extension gets ".fac".
ExerciseLocation CompleteExercisePath(std::string_view path, std::string_view programDir);

// Reads the file into a list of its meaningful lines: blanks removed, empty and comment
// lines dropped. A file that cannot be read gives the lines read before the failure (none
// when it cannot be opened). nullptr when memory ran out. `lineOf`, when given, gets the
// file's line number (from 1) of each entry kept, in pool order.
tk::StringList* ReadPool(std::string_view fileName, std::vector<int>* lineOf = nullptr);

// A line of the pool that starts a record (a marker; an element line must not begin so).
bool IsMarker(std::string_view line);

// The last entry of the record whose marker is entry k: the marker and the element lines
// after it, up to two of them (a record cut short ends at the next marker or the end).
int RecordEnd(const tk::StringList& pool, int k);

// Takes up to ten records out of the pool at random, each once, into `pairs` (cleared
// first). A record is drawn from a start drawn in the first count - 3 entries and pushed
// forward to the next marker, so the first record is a third as likely as most others.
// A pool that does not follow the record shape is drawn safely: a marker's missing element
// line (absent, or another marker) is an empty text, and the draw ends when no marker lies
// at or after the start.
void DrawPairs(tk::StringList& pool, PairTable& pairs);

// ReadPool and DrawPairs. The pool's status: StringList::kTooLarge for a file refused for
// its size (it then gives no pair).
uint16_t DrawPairsFromFile(std::string_view fileName, PairTable& pairs);

}  // namespace trialien
