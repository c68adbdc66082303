// Writing a whole file so that a failure never leaves a half-written file where a good one
// was: the bytes go to a hidden temporary file of a unique name beside it, which takes the
// file's place (under the name it already has on disk, whatever its case) only once it is
// complete and synced (update_file.h).
#pragma once

#include <string_view>

namespace dos {

enum class ReplaceResult {
  Ok,
  CannotCreate,  // the file is read-only or a directory, or nothing can be made beside it
  WriteFailed,   // the bytes could not all be written; the file is as it was
  CloseFailed,   // the new content could not be closed; the file is as it was
};

// `path` is a code page 437 path; a missing file is created under the name as given.
ReplaceResult ReplaceFile(std::string_view path, std::string_view bytes);

}  // namespace dos
