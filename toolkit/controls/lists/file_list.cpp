#include "toolkit/controls/lists/file_list.h"

#include <string>

#include "platform/dos/find.h"
#include "platform/dos/paths.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/views/application.h"

namespace tk {
namespace {

// Name and size together fill the 20 characters of a column: 13 + 7. "< REP >" is 7 characters
// long too.
constexpr size_t kNameColumn = 13;
constexpr int kSizeColumn = 7;

// Asks for a path in a field of kDirectoryFieldLength characters; empty unless accepted.
std::string AskPath(std::string_view prompt, std::string_view title) {
  constexpr int kLength = FileList::kDirectoryFieldLength;
  auto* box = new QuestionBox(prompt, title, kLength);
  // The field's part of the data record: a counted text of its capacity.
  uint8_t record[kLength + 1] = {};
  if (ExecView(box, record) != 1) return {};
  return std::string(reinterpret_cast<const char*>(record + 1), record[0]);
}

bool IsDirectory(const std::string& path) {
  uint8_t attr = 0;
  return dos::GetAttributes(path, attr) == 0 && (attr & dos::kDirectory) != 0;
}

}  // namespace

FileList::FileList(int columns_, int rows, std::string_view mask, std::string_view firstFolder)
    : ItemList(0, 0, WidthFor(columns_), HeightFor(rows), columns_),
      entries(MakeOwned<DirList>(mask)) {
  if (entries && entries->Ok() && !firstFolder.empty()) entries->SetFirstFolder(firstFolder);
  if (!entries)
    status = kStatusNoMemory;
  else if (!entries->Ok())
    status = kListingFailed;
  if (ItemCount() == 0) current = 0;
}

Str FileList::ErrorText() {
  if (status == kListingFailed && entries) return entries->ErrorText();
  return ItemList::ErrorText();
}

int FileList::ItemCount() const { return entries ? entries->Count() : 0; }

Str FileList::ItemText(int i) const {
  const DirEntry* entry = entries ? entries->Entry(i) : nullptr;
  if (!entry) return Str();
  Str text(entry->name.view());
  PadTo(text, kNameColumn);
  if (entry->attr & dos::kDirectory)
    text.Append("< REP >");
  else
    text.Append(IntToText(entry->size, kSizeColumn).view());
  return text;
}

Str FileList::SelectedPath() const { return entries ? entries->PathOf(current) : Str(); }

bool FileList::CurrentIsDirectory() const {
  const DirEntry* entry = entries ? entries->Entry(current) : nullptr;
  return entry && (entry->attr & dos::kDirectory);
}

// Sets current and top directly, because SetCurrent returns early when the number stays the same,
// although the items behind it are new.
void FileList::ShowFromStart() {
  current = ItemCount() > 0 ? 1 : 0;
  top = 1;
  Display();
}

void FileList::AskForDirectory() {
  std::string path = AskPath("Nom du répertoire"_cp, "Nouveau Lecteur");
  if (path.empty()) return;
  // "~" is the home directory; a trailing '/' is welcome. Nothing typed here is run, only
  // looked up.
  std::string directory = dos::FullPath(path);
  if (!IsDirectory(directory)) {
    MessageBox(" Répertoire non valide ! "_cp);
    return;
  }
  if (directory.back() != '/') directory += '/';
  std::string mask = directory + (entries ? entries->Pattern().str() : std::string("*.*"));
  Owned<DirList> listing = MakeOwned<DirList>(mask);
  if (!listing) {
    MessageBox("Mémoire insuffisante pour cette opération."_cp);
    return;
  }
  if (!listing->Ok()) {
    MessageBox(listing->ErrorText().view());
    return;
  }
  entries = std::move(listing);
  ShowFromStart();
}

// Needs a current entry, which OnEvent has checked through CurrentIsDirectory. The parent entry
// takes the same way, as a path ending in "/..".
void FileList::EnterCurrentDirectory() {
  const DirEntry* entry = entries->Entry(current);
  std::string path = entries->DirName().str() + entry->name.str();
  entries->ChangeDir(path);
  if (entries->Ok()) {
    ShowFromStart();
    return;
  }
  // The listing is spent: the selector closes without a choice.
  status = kListingFailed;
  // With no current item SelectedPath answers the empty text.
  current = 0;
  PostCommand(CancelCommand, this);
}

void FileList::OnEvent(Event& event) {
  // The key is turned into the command, so that both requests take the one path below.
  if (event.IsKey(input::kAltL) && IsActiveChain()) event = Event::MakeCommand(NewDriveCommand);
  if (event.IsCommand(NewDriveCommand) && IsActiveChain()) {
    event.Consume();
    AskForDirectory();
    return;
  }
  if (event.IsCommand(AcceptCommand) && IsActiveChain() && CurrentIsDirectory()) {
    event.Consume();
    EnterCurrentDirectory();
    return;
  }
  ItemList::OnEvent(event);
}

}  // namespace tk
