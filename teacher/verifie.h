// verifie: checks exercise files and series, and draws their preview.
#pragma once

#include <string>
#include <vector>

namespace teacher {

// The command line without the program's name (UTF-8); `programs` is the folder of the
// programs (verifie's own), ending with '/'. A line per problem goes to `out` as
// "FILE:LINE: message". 0 nothing found, 1 problems found, 2 bad usage.
int RunVerifie(const std::vector<std::string>& args, const std::string& programs,
               std::string& out, std::string& err);

}  // namespace teacher
