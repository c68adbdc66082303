// bilan: the class report from the score files of a class folder, or of each class of a
// school folder.
#pragma once

#include <string>
#include <vector>

namespace teacher {

// The command line without the program's name (UTF-8). The table goes to `out`, messages
// to `err`. 0 all well, 1 problems found (files left out, a report not written, no score
// file at all), 2 bad usage.
int RunBilan(const std::vector<std::string>& args, std::string& out, std::string& err);

// The file of one class's report beside the school's: "bilan.html" and "CM1" give
// "bilan-CM1.html".
std::string ClassFileName(const std::string& file, const std::string& className);

}  // namespace teacher
