// eleves: the class list of a class folder, kept by the teacher (see class_list.h).
#pragma once

#include <string>
#include <vector>

namespace teacher {

// The command line without the program's name (UTF-8). What was done goes to `out`,
// what could not be done to `err`. 0 all done, 1 something could not be done (and is
// told), 2 bad usage.
int RunEleves(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace teacher
