// Small helpers the teacher's tools share.
#pragma once

#include <string>
#include <string_view>

namespace teacher {

// The directory with a '/' at its end (none added to "").
std::string WithSlash(std::string_view dir);

// An existing file, not a directory (path in code page 437).
bool IsFile(const std::string& path);

// The French text of a DOS error code (UTF-8), or "erreur N" for a code without one.
std::string DosReason(int code);
// The same inside a sentence: "accès refusé" (no capital, no full stop).
std::string DosReasonInline(int code);

}  // namespace teacher
