// The program's own location and the file-existence test of the start-up.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/system/text.h"

namespace tk {

// The program's folder, ending with '/': where its exercise, help and picture files are
// (see DataDir). 255 characters: a path cut shorter would name other files.
extern Text<255> ProgramDir;
// The executable's name without directory and extension, in capitals (score records are
// keyed by it, as on the PC).
extern Text<8> ProgramName;

// The data folder of a program whose executable lies in `exeDir` (a full path ending with
// '/'): `exeDir` itself when it holds exercise files (a copied folder) or when there is no
// `../share/PACKAGE/` beside it; else that folder (an installed or unpacked package).
std::string DataDir(std::string_view exeDir);

// Fills ProgramDir and ProgramName (called once by StartServices).
void LocateProgram();

// True when the file can be opened for reading and writing: a file that exists but cannot
// be written (read-only, write-protected) counts as absent, as do directories.
bool FileExists(std::string_view name);

}  // namespace tk
