/*
 * Joins, tests and words DOS paths and error codes; DosReason converts known messages from code
 * page 437 and builds the fallback itself.
 */
#include "teacher/paths.h"

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "toolkit/storage/dos_stream.h"

namespace teacher {

std::string WithSlash(std::string_view dir) {
  std::string d(dir);
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

bool IsFile(const std::string& path) {
  uint8_t attr = 0;
  // A failed attribute query, as for a missing path, counts as no file.
  return dos::GetAttributes(path, attr) == dos::kOk && !(attr & dos::kDirectory);
}

std::string DosReason(int code) {
  tk::Str text = tk::DosErrorText(uint16_t(code));
  return text.empty() ? "erreur " + std::to_string(code) : cp437::ToUtf8(text.view());
}

}  // namespace teacher
