// The program's own location and the file-existence test of the start-up.
#pragma once

#include <optional>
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

// The teacher's own exercise files, series, help files and pictures: the class folder's
// "Exercices/" when the program was started with --classe (full path ending with '/'),
// else empty. Set by LocateProgram; a test or a tool may set it.
extern std::string TeacherDir;
inline constexpr std::string_view kTeacherFolder = "Exercices";

// Where a data file named without a folder (an exercise file, a series, a help file, a
// picture) is read: in `beside` first (a series' own folder, ending with '/'; empty: none),
// then in TeacherDir, then in ProgramDir; a teacher's file thus hides the bundled one of
// the same name. Names compare without case, as files are opened. When it is found
// nowhere, ProgramDir followed by the name, so a message names the usual place.
std::string FindDataFile(std::string_view name, std::string_view beside = {});
// The same, but nothing when the file is found nowhere.
std::optional<std::string> FoundDataFile(std::string_view name, std::string_view beside = {});

// The data folder of a program whose executable lies in `exeDir` (a full path ending with
// '/'): `exeDir` itself when it holds exercise files (a copied folder) or when there is no
// `../share/PACKAGE/` beside it; else that folder (an installed or unpacked package).
std::string DataDir(std::string_view exeDir);

// Fills ProgramDir, ProgramName and TeacherDir (called once by StartServices).
void LocateProgram();

// True when the file can be opened for reading and writing: a file that exists but cannot
// be written (read-only, write-protected) counts as absent, as do directories.
bool FileExists(std::string_view name);

}  // namespace tk
