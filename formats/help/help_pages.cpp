#include "formats/help/help_pages.h"

#include <string>

#include "platform/dos/text_file.h"
#include "platform/text/cp437.h"

namespace tk {

HelpPages::HelpPages(std::string_view fileName, Lines* lines) : PointerCollection(10, 5) {
  if (!Ok()) return;
  dos::TextReader file;
  if (int code = file.Open(fileName); code != 0) {
    status = code == dos::kTextTooLarge ? kTooLarge : kOpenFailed;
    return;
  }
  StringList* page = nullptr;  // the page being read, not yet in the list
  std::string line;
  int number = 0, pageStart = 0;
  while (Ok() && !file.AtEnd()) {
    ++number;
    if (file.ReadLine(line, 255) != 0) {
      status = kReadFailed;
      break;
    }
    if (!line.empty() && line[0] == '#') {
      if (page) Add(&page);
      if (page && !Ok()) delete page;  // the list could not take it
      else if (page && lines) lines->firstLine.push_back(pageStart);
      page = nullptr;
      continue;
    }
    if (!page && !line.empty()) {
      // Out of memory, a page that cannot be made is tried again at each non-empty line;
      // the lines in between are lost, as the page they belong to.
      page = new StringList(10, 5);
      pageStart = number;
      if (page && !page->Ok()) {
        delete page;
        page = nullptr;
      }
    }
    if (page) page->AddText(line);
  }
  if (page && lines) lines->unclosed = pageStart;
  delete page;  // a page that no "#" line closes is not kept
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

void HelpPages::FreeItem(void* item) { delete static_cast<StringList*>(item); }

}  // namespace tk
