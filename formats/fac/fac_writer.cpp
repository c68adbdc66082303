#include "formats/fac/fac_writer.h"

#include "platform/dos/replace_file.h"
#include "platform/text/cp437.h"

namespace fac {
namespace {

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != ' ') kept += c;
  return kept;
}

// CR and LF end a line, Ctrl-Z ends the file.
bool BreaksLine(std::string_view text) { return text.find_first_of("\r\n\x1a") != text.npos; }

std::optional<std::string> TextProblem(std::string_view text) {
  if (BreaksLine(text)) return "un texte tient sur une seule ligne";
  const std::string kept = WithoutBlanks(text);
  if (kept.empty()) return "un texte vide (ou fait de blancs) ne serait pas lu";
  if (kept[0] == '{') return "un texte ne peut pas commencer par « { »";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Problem(std::span<const Pair> pairs, std::string_view title) {
  if (BreaksLine(title)) return "le titre tient sur une seule ligne";
  // "{ #" would make the title a marker once its blank is gone.
  if (WithoutBlanks(title).starts_with('#')) return "le titre ne peut pas commencer par « # »";
  for (size_t i = 0; i < pairs.size(); ++i)
    for (const tk::Str* text : {&pairs[i].left, &pairs[i].right})
      if (auto why = TextProblem(text->view()))
        return "paire " + std::to_string(i + 1) + ", " +
               (text == &pairs[i].left ? "texte de gauche" : "texte de droite") + " : " + *why;
  return std::nullopt;
}

std::string Encode(std::span<const Pair> pairs, std::string_view title) {
  std::string out;
  auto line = [&](std::string_view text) { out += cp437::ToUtf8(text) + "\r\n"; };
  if (!title.empty()) line("{ " + std::string(title) + " }");
  for (size_t i = 0; i < pairs.size(); ++i) {
    line("{#" + std::to_string(i + 1));
    line(pairs[i].left.view());
    line(pairs[i].right.view());
  }
  return out;
}

bool Write(std::string_view path, std::span<const Pair> pairs, std::string_view title) {
  if (Problem(pairs, title)) return false;
  return dos::ReplaceFile(path, Encode(pairs, title)) == dos::ReplaceResult::Ok;
}

}  // namespace fac
