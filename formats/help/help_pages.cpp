#include "formats/help/help_pages.h"

#include <string>

#include "platform/dos/text_file.h"
#include "platform/text/cp437.h"
#include "toolkit/system/memory.h"

namespace tk {

HelpPages::HelpPages(std::string_view fileName, Lines* lines) : PointerCollection(10, 5) {
  if (!Ok()) return;
  dos::TextReader file;
  if (int code = file.Open(fileName); code != 0) {
    status = code == dos::kTextTooLarge ? kTooLarge : kOpenFailed;
    return;
  }
  Owned<StringList> page;  // the page being read, not yet in the list
  std::string line;
  int number = 0, pageStart = 0;
  while (Ok() && !file.AtEnd()) {
    ++number;
    if (file.ReadLine(line, 255) != 0) {
      status = kReadFailed;
      break;
    }
    if (!line.empty() && line[0] == '#') {
      if (page) {
        StringList* closed = page.get();
        Add(&closed);
        if (Ok()) page.release();  // the list has it now
        else page.reset();         // the list could not take it
        if (Ok() && lines) lines->firstLine.push_back(pageStart);
      }
      continue;
    }
    if (!page && !line.empty()) {
      // Out of memory, a page that cannot be made is tried again at each non-empty line;
      // the lines in between are lost, as the page they belong to.
      page = MakeOwned<StringList>(10, 5);
      pageStart = number;
      if (page && !page->Ok()) page.reset();
    }
    if (page) page->AddText(line);
  }
  if (page && lines) lines->unclosed = pageStart;
  // A page that no "#" line closes is not kept: it goes with `page`.
}

HelpPages::~HelpPages() { ReleaseItems(); }

Str HelpPages::ErrorText() {
  switch (status) {
    case kOutOfMemory: return Str("Mémoire insuffisante pour cette opération."_cp);
    case kOpenFailed: return Str("Ouverture du fichier impossible."_cp);
    case kReadFailed: return Str("Erreur en lecture du fichier."_cp);
    case kTooLarge: return Str(kTooLargeText);
    default: return Collection::ErrorText();
  }
}

void HelpPages::FreeItem(void* item) { ServiceDelete{}(static_cast<StringList*>(item)); }

}  // namespace tk
