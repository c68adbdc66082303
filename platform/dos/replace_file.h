// Writing a whole file so that a failure never leaves a half-written file where a good one
// was: the bytes go to a hidden temporary file of a unique name beside it, which takes the
// file's place (under the name it already has on disk, whatever its case) only once it is
// complete and synced (update_file.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/update_file.h"

namespace dos {

enum class ReplaceResult {
  Ok,
  CannotCreate,  // the file is read-only or a directory, or nothing can be made beside it
  WriteFailed,   // the bytes could not all be written; the file is as it was
  CloseFailed,   // the new content could not be closed; the file is as it was
};

// `path` is a code page 437 path; a missing file is created under the name as given.
ReplaceResult ReplaceFile(std::string_view path, std::string_view bytes);

// A new file named `prefix` + 16 hex digits no other writer takes + `suffix` (prefix: a code
// page 437 path), holding `bytes`: it appears whole or not at all (written beside it, synced,
// renamed), with no lock, and never takes the place of another file. The name made (the
// last part of the path, as the file system has it), or empty when it could not be made.
std::string WriteNewFile(std::string_view prefix, std::string_view suffix, std::string_view bytes);

// ReplaceFile for a set of files written at once (a report's pages): each one's bytes are
// written as it is added, and the disk is waited for at the end for all of them, instead of
// once a file. Each file, whenever the program stops, is the old one or the new one whole.
class ReplaceBatch {
 public:
  ReplaceBatch() = default;
  ReplaceBatch(const ReplaceBatch&) = delete;
  ReplaceBatch& operator=(const ReplaceBatch&) = delete;
  ~ReplaceBatch();  // what was added and not finished is taken back: those files are unchanged

  // Ok: written, put in place by Finish. Otherwise the file is as it was.
  ReplaceResult Add(std::string_view path, std::string_view bytes);
  // Puts in place what was added; the paths (as given to Add) that could not be.
  std::vector<std::string> Finish();

 private:
  void PutInPlace();
  std::vector<std::pair<std::string, detail::PendingReplace>> pending_;
  std::vector<std::string> failed_;
};

}  // namespace dos
