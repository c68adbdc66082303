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

std::string DosReasonInline(int code) {
  std::string text = DosReason(code);
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  // The texts begin with a plain capital letter or with "É"/"À".
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
  else if (text.compare(0, 2, "\xC3\x89") == 0) text.replace(0, 2, "\xC3\xA9");
  else if (text.compare(0, 2, "\xC3\x80") == 0) text.replace(0, 2, "\xC3\xA0");
  return text;
}

}  // namespace teacher
