// A list of texts, each a heap text of exactly length + 1 bytes; can be filled from a text
// file in one step (UTF-8 or code page 437, lines of up to 255 characters).
#pragma once

#include <string_view>

#include "platform/text/cp437.h"

#include "toolkit/storage/pointer_collection.h"
#include "toolkit/system/memory.h"

namespace tk {

class StringList : public PointerCollection {
 public:
  // Status codes beyond the collection's.
  enum : uint16_t {
    kOpenFailed = 3, kReadFailed = 4, kWriteFailed = 5, kCloseFailed = 6,
    kTooLarge = 7,  // the file is larger than any text file of the suite (1 MB)
  };

  StringList(uint16_t limit, uint16_t delta);
  // InitFromFile: limit 100, delta 100, then every line of the file (status 3 when it
  // cannot be opened, 4 when a line cannot be read; the lines before it stay; 7 and no
  // line when it is too large).
  explicit StringList(std::string_view fileName);
  ~StringList() override;

  Str ErrorText() override;
  int Compare(int i, int j) override;  // code page 437 order, case-sensitive
  void FreeItem(void* item) override;

  // Nothing is added once status is set; a text that could not be stored is released.
  void AddText(std::string_view text);
  // The empty text outside 1..Count() or for a none item.
  Str GetText(int index) const;
  void SetText(int index, std::string_view text);

 protected:
  // Steps after the collection's initialisation: reads the file's lines into the list.
  void InitFromFile(std::string_view fileName);
};

// What the pupil is told of a text file refused for its size.
inline constexpr std::string_view kTooLargeText = "Fichier trop grand (plus de 1 Mo)."_cp;

// The texts of the string lists' own status codes (3 to 7), else the collections'.
Str StringListErrorText(uint16_t status);

}  // namespace tk
