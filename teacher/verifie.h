// verifie: checks exercise files and series, and draws their preview.
#pragma once

#include <string>
#include <vector>

#include "platform/host/class_folder.h"

namespace teacher {

// The command line without the program's name (UTF-8); `programs` is the folder of the
// programs (verifie's own), ending with '/'. A line per problem goes to `out` as
// "FILE:LINE: message". 0 nothing found, 1 problems found, 2 bad usage. `classFolder` is
// the class folder the programs take with --classe (platform::ChooseClassFolder): with
// --classe, names without a folder are the teacher's files of its Exercices/, else the
// bundled ones, and pictures are looked for there as fraction looks for them.
int RunVerifie(const std::vector<std::string>& args, const std::string& programs,
               std::string& out, std::string& err,
               const platform::ClassFolder& classFolder = {});

}  // namespace teacher
