/*
 * Keeps a list of separately allocated texts, added one at a time or read from a file line by
 * line. Each text is copied by NewText, and the collection holds the pointer; FreeItem gives the
 * copy back when an item is removed or replaced. AddText does nothing after a failure, which also
 * lets the file reader stop simply by setting status.
 */
#include "toolkit/storage/string_list.h"

#include <string>

#include "platform/dos/text_file.h"
#include "platform/text/cp437.h"

namespace tk {

Str StringListErrorText(uint16_t status) {
  switch (status) {
    case StringList::kOpenFailed: return Str("Ouverture du fichier impossible."_cp);
    case StringList::kReadFailed: return Str("Erreur en lecture du fichier."_cp);
    case StringList::kWriteFailed: return Str("Erreur en écriture du fichier."_cp);
    case StringList::kCloseFailed: return Str("Erreur à la fermeture du fichier."_cp);
    // 7 is also DirList's code for an invalid directory, so a status must be translated by the
    // function of its own list type.
    case StringList::kTooLarge: return Str(kTooLargeText);
    default: return CollectionErrorText(status);
  }
}

StringList::StringList(uint16_t limit, uint16_t delta) : PointerCollection(limit, delta) {}

StringList::StringList(std::string_view fileName) : PointerCollection(100, 100) {
  // Reading after a failed collection setup could replace the first status with a file error.
  if (status == 0) InitFromFile(fileName);
}

StringList::~StringList() { ReleaseItems(); }

void StringList::InitFromFile(std::string_view fileName) {
  dos::TextReader file;
  if (int code = file.Open(fileName); code != 0) {
    status = code == dos::kTextTooLarge ? kTooLarge : kOpenFailed;
    return;
  }
  std::string line;
  while (!file.AtEnd() && status == 0) {
    if (file.ReadLine(line) != 0) status = kReadFailed;
    // After a read error AddText returns at once, so the failed line is not stored.
    AddText(line);
  }
}

Str StringList::ErrorText() { return StringListErrorText(status); }

int StringList::Compare(int i, int j) {
  std::string_view a = TextOf(static_cast<HeapText*>(At(i)));
  std::string_view b = TextOf(static_cast<HeapText*>(At(j)));
  int c = a.compare(b);  // char_traits<char> compares as unsigned char
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void StringList::FreeItem(void* item) { DisposeText(static_cast<HeapText*>(item)); }

void StringList::AddText(std::string_view text) {
  if (status != 0) return;
  HeapText* copy = NewText(text);
  if (!copy) {
    status = kOutOfMemory;
    return;
  }
  Add(&copy);
  if (status != 0) DisposeText(copy);  // the array could not grow
}

Str StringList::GetText(int index) const {
  return Str(TextOf(static_cast<const HeapText*>(At(index))));
}

void StringList::SetText(int index, std::string_view text) {
  // Copying before the old item is released keeps that item if memory runs out, and allows `text`
  // to point into it.
  HeapText* copy = NewText(text);
  if (!copy) {
    status = kOutOfMemory;
    return;
  }
  if (InRange(index)) AtReplace(index, copy);
  else DisposeText(copy);
}

}  // namespace tk
