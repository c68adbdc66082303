/*
 * Refuses read-only files and directories up front, then lets WriteReplacing do the work and
 * translates its result.
 */
#include "platform/dos/replace_file.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/update_file.h"

namespace dos {

ReplaceResult ReplaceFile(std::string_view path, std::string_view bytes) {
  uint8_t attr = 0;
  // A failed attribute query does not stop the write: the file may simply not exist yet.
  if (GetAttributes(path, attr) == kOk && (attr & (kReadOnly | kDirectory)) != 0)
    return ReplaceResult::CannotCreate;
  switch (detail::WriteReplacing(HostPath(path), bytes)) {
    case UpdateResult::Ok: return ReplaceResult::Ok;
    case UpdateResult::Refused: return ReplaceResult::CannotCreate;
    default: return ReplaceResult::WriteFailed;
  }
}

}  // namespace dos
