#include "toolkit/help/text_viewer.h"

#include <algorithm>
#include <string>

#include "platform/input/keys.h"
#include "platform/input/printer.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/controls/message_box.h"
#include "platform/dos/replace_file.h"
#include "toolkit/system/memory.h"
#include "toolkit/views/application.h"

namespace tk {

TextViewer::TextViewer(int x, int y, int width, int height) : View(x, y, width, height) {}

// Lines count from 1. Callers lean on the empty result outside the range: rows below the last line
// come out blank without a test of their own.
Str TextViewer::GetLine(int32_t n) const {
  return lines && n >= 1 && n <= lines->Count() ? lines->GetText(int(n)) : Str();
}

int32_t TextViewer::LineCount() const { return lines ? lines->Count() : 0; }

Str TextViewer::RowText(int r) const {
  Str s = GetLine(topLine + r - 1);
  // The min keeps substr from throwing when the line is shorter than the columns scrolled away.
  if (leftCol > 1) s = s.view().substr(std::min<size_t>(leftCol - 1, s.size()));
  PadTo(s, size_t(width / kCharWidth));
  return s;
}

void TextViewer::Display() {
  View::Display();
  PaintScope paint(this);
  for (int r = 1; r <= Rows(); ++r)
    DrawLabel(RowText(r), 0, (r - 1) * kRowHeight, Black, LightGrey);
}

void TextViewer::Describe(ViewDescription& out) const {
  for (int r = 1; r <= Rows() && topLine + r - 1 <= LineCount(); ++r) {
    if (topLine + r - 1 < 1) continue;
    std::string row = RowText(r).str();
    row.erase(row.find_last_not_of(' ') + 1);
    out.lines.push_back(row);
  }
  out.readOnOpen = true;
}

void TextViewer::ScrollBy(int dCol, int32_t dLine) {
  // Summed as int and clamped before narrowing: 1 - 5 gives 1, where uint16_t arithmetic would
  // wrap to a large column.
  int col = std::clamp(int(leftCol) + dCol, 1, kMaxColumn);
  leftCol = uint16_t(col);
  topLine += dLine;
  if (topLine < 1) topLine = 1;
  // Must follow the lower bound: with no lines topLine is first raised to 1, then brought down to
  // 0.
  if (LineCount() < topLine) topLine = LineCount();
}

bool TextViewer::FindNext() {
  std::string pattern = UpperCase(searchText.view());
  // Starting below the top line lets a repeated search move on from the last match.
  for (int32_t n = topLine + 1; n <= LineCount(); ++n)
    if (UpperCase(GetLine(n).view()).find(pattern) != std::string::npos) {
      topLine = n;
      return true;
    }
  return false;
}

void TextViewer::OnEvent(Event& event) {
  View::OnEvent(event);
  if (!IsActiveChain()) return;
  if (event.kind == KeyPress) {
    int32_t page = Rows();
    switch (event.key().code) {
      case input::kUp: ScrollBy(0, -vStep); break;
      case input::kDown: ScrollBy(0, vStep); break;
      case input::kLeft: ScrollBy(-hStep, 0); break;
      case input::kRight: ScrollBy(hStep, 0); break;
      case input::kPgUp: ScrollBy(0, -page); break;
      case input::kPgDn: ScrollBy(0, page); break;
      case input::kHome: leftCol = 1; break;
      case input::kCtrlPgUp: topLine = 1; break;
      case input::kCtrlPgDn: topLine = std::max<int32_t>(LineCount() - page + 1, 1); break;
      default: return;
    }
    Display();
    event.Consume();
    return;
  }
  if (event.kind != Command) return;
  switch (event.command().number) {
    case SaveTextCommand:
      event.Consume();
      SaveText("");
      break;
    case AskSearchCommand:
      event.Consume();
      AskText(searchText, "Texte à trouver :"_cp, " Chercher ");
      if (!searchText.empty()) PostCommand(FindNextCommand, this);
      break;
    case FindNextCommand:
      event.Consume();
      if (searchText.empty())
        PostCommand(AskSearchCommand, this);
      else if (FindNext())
        Display();
      else
        MessageBox(" Recherche terminée. "_cp);
      break;
    case PrintTextCommand:
      event.Consume();
      Print();
      break;
    case LineUpCommand:
    case LineDownCommand: {
      bool up = event.IsCommand(LineUpCommand);
      event.Consume();
      ScrollBy(0, up ? -vStep : vStep);
      Display();
      break;
    }
    default: break;
  }
}

namespace {

// A block of the allocation service, given back on every path.
class Block {
 public:
  explicit Block(size_t size) : data_(static_cast<char*>(AllocBlock(size))), size_(size) {}
  ~Block() { FreeBlock(data_, size_); }
  // A copy would free the same block twice.
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  char* data() const { return data_; }

 private:
  char* data_;
  size_t size_;
};

}  // namespace

void TextViewer::SaveText(std::string_view fileName) {
  Text<79> name(fileName);
  if (name.empty()) AskText(name, "Nom du fichier:", "Sauvegarde");
  if (name.empty()) return;

  // The file's bytes, one UTF-8 line per line with a line end each.
  size_t total = 0;
  // Measured after conversion, since accented letters grow: "été" is 3 bytes in CP437 but 5 in
  // UTF-8, 6 with its line end. The filling loop must convert in the same way, or it would overrun
  // the block.
  for (int32_t n = 1; n <= LineCount(); ++n) total += cp437::ToUtf8(GetLine(n).view()).size() + 1;
  Block bytes(total);
  if (!bytes.data()) {
    MessageBox("Mémoire insuffisante pour cette opération."_cp);
    return;
  }
  size_t at = 0;
  for (int32_t n = 1; n <= LineCount(); ++n) {
    std::string line = cp437::ToUtf8(GetLine(n).view());
    line.copy(bytes.data() + at, line.size());
    at += line.size();
    bytes.data()[at++] = '\n';
  }

  switch (dos::ReplaceFile(name.view(), std::string_view(bytes.data(), total))) {
    case dos::ReplaceResult::Ok: break;
    case dos::ReplaceResult::CannotCreate: MessageBox("\rCréation du fichier impossible.\r"_cp); break;
    case dos::ReplaceResult::WriteFailed:
      MessageBox("\rProblème d'écriture dans le fichier.\r"_cp);
      break;
    case dos::ReplaceResult::CloseFailed:
      MessageBox("\rProblème à la fermeture du fichier.\r"_cp);
      break;
  }
}

void TextViewer::Print() {
  // Tested before the job exists, so a failed check sends nothing.
  if (!PrinterCheck()) return;
  printer::Job job;
  for (int32_t n = 1; n <= LineCount(); ++n) job.WriteLine("   " + GetLine(n).str());
  job.WriteLine("\f");
  job.Finish();  // once printing has started nothing is reported
}

}  // namespace tk
