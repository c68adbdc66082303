// Help files: cut into their pages, every line of every page read back.
#include "fuzz/fuzz_input.h"
#include "formats/help/help_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile("aide.hlp", data, size);
  fuzz::ReadWithAndWithoutMemory(data, size, 4 * size + 256, [&](bool) {
    tk::HelpPages pages(path);
    (void)pages.ErrorText();
    // Pages and their lines both count from 1. Every number up to Count() must give a page, in the
    // run short of memory too, and the first number beyond it must give null.
    for (int n = 1; n <= pages.Count(); ++n) {
      tk::StringList* page = pages.Page(n);
      fuzz::Check(page != nullptr, "a page that is none");
      for (int i = 1; i <= page->Count(); ++i) (void)page->GetText(i);
    }
    fuzz::Check(pages.Page(pages.Count() + 1) == nullptr, "a page beyond the count");
  });
  return 0;
}
