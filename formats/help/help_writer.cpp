#include "formats/help/help_writer.h"

#include "platform/dos/replace_file.h"
#include "platform/text/cp437.h"

namespace help {
namespace {

constexpr size_t kMaxLine = 255;

}  // namespace

std::optional<std::string> Problem(std::span<const Page> pages) {
  for (size_t p = 0; p < pages.size(); ++p) {
    const std::string where = "page " + std::to_string(p + 1);
    if (pages[p].empty()) return where + " : une page vide ne serait pas lue";
    if (pages[p].front().empty())
      return where + " : la première ligne d'une page ne peut pas être vide";
    for (size_t k = 0; k < pages[p].size(); ++k) {
      const std::string& line = pages[p][k];
      const std::string at = where + ", ligne " + std::to_string(k + 1) + " : ";
      // CR and LF end a line, Ctrl-Z ends the file.
      if (line.find_first_of("\r\n\x1a") != line.npos)
        return at + "un texte tient sur une seule ligne";
      if (line.starts_with('#')) return at + "une ligne qui commence par « # » termine la page";
      if (line.size() > kMaxLine)
        return at + "une ligne de " + std::to_string(line.size()) + " caractères serait coupée à " +
               std::to_string(kMaxLine);
    }
  }
  return std::nullopt;
}

std::string Encode(std::span<const Page> pages) {
  std::string out;
  for (const Page& page : pages) {
    for (const std::string& line : page) out += cp437::ToUtf8(line) + "\r\n";
    out += "#\r\n";
  }
  return out;
}

bool Write(std::string_view path, std::span<const Page> pages) {
  if (Problem(pages)) return false;
  return dos::ReplaceFile(path, Encode(pages)) == dos::ReplaceResult::Ok;
}

}  // namespace help
