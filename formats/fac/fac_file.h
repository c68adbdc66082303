// The exercise file of the matching program (.fac), as text: a pool of pair records.
//
// File format: lines of text; every blank is removed from every line; empty lines and
// comment lines (beginning with "{" not followed by "#") are dropped; what remains is a
// pool of three-line records: a marker line beginning with "{#", the left element's text
// (white card) and the right element's text (yellow card).
//
// No program state: which file to read and the random draw belong to the program.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/storage/string_list.h"
#include "toolkit/system/memory.h"
#include "toolkit/system/text.h"

namespace fac {

// The pool owns its lines; the list's own allocation goes through the allocation service.
using Pool = tk::Owned<tk::StringList>;

struct Pair {
  tk::Str left, right;  // code page 437; empty for a pair that has no text
};

// Reads the file into a list of its meaningful lines: blanks removed, empty and comment
// lines dropped. A file that cannot be read gives the lines read before the failure (none
// when it cannot be opened), the list's status telling why. None when memory ran out.
// `lineOf`, when given, gets the file's line number (from 1) of each entry kept, in pool
// order.
Pool ReadPool(std::string_view fileName, std::vector<int>* lineOf = nullptr);

// A line of the pool that starts a record (a marker; an element line must not begin so).
bool IsMarker(std::string_view line);

// The last entry of the record whose marker is entry k: the marker and the element lines
// after it, up to two of them (a record cut short ends at the next marker or the end).
int RecordEnd(const tk::StringList& pool, int k);

// Takes out of the pool the first record whose marker is entry `start` (from 1) or after
// it: its element texts into `pair`, a missing element line (absent, or another marker)
// being an empty text. False, with the pool and `pair` unchanged, when no marker lies
// there.
bool TakeRecord(tk::StringList& pool, int start, Pair& pair);

}  // namespace fac
