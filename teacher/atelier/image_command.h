// `atelier --image ENTREE SORTIE.pcx [options]`: the Pictures page's conversion for scripts.
#pragma once

#include <string>
#include <vector>

namespace atelier {

// `args` from "--image" on (UTF-8). 0 done, 1 the picture could not be read, made or
// written, 2 bad usage; what is said goes to `out` and `err`.
int RunImageCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace atelier
