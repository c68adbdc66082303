#include "teacher/paths.h"

#include "platform/text/cp437.h"
#include "toolkit/storage/dos_stream.h"

namespace teacher {

std::string WithSlash(std::string_view dir) {
  std::string d(dir);
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

std::string DosReason(int code) {
  tk::Str text = tk::DosErrorText(uint16_t(code));
  return text.empty() ? "erreur " + std::to_string(code) : cp437::ToUtf8(text.view());
}

}  // namespace teacher
