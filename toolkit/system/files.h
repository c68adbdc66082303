// The program's own location and the file-existence test of the start-up.
#pragma once

#include <string_view>

#include "toolkit/system/text.h"

namespace tk {

// The executable's real directory, ending with '/'. 255 characters: a path cut shorter
// would name other files.
extern Text<255> ProgramDir;
// The executable's name without directory and extension, in capitals (score records are
// keyed by it, as on the PC).
extern Text<8> ProgramName;

// Fills ProgramDir and ProgramName (called once by StartServices).
void LocateProgram();

// True when the file can be opened for reading and writing: a file that exists but cannot
// be written (read-only, write-protected) counts as absent, as do directories.
bool FileExists(std::string_view name);

}  // namespace tk
