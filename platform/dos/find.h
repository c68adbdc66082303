// Attributes and directory searches (DOS functions 43h, 4Eh, 4Fh).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

enum Attribute : uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeLabel = 0x08,  // never found here: there are no volume labels
  kDirectory = 0x10,
  kArchive = 0x20,
  kAnyFile = 0x3F,
};

// 10h for a directory, 01h when the file cannot be written, 02h for a name that begins
// with a dot. 2 when the file is missing, 3 when its directory is.
int GetAttributes(std::string_view path, uint8_t& attr);
// The packed time stamp (file_time.h) of the last change of a file.
int GetFileTime(std::string_view path, uint32_t& packed);

// True when the name fits the pattern: '*' stands for any run of characters, '?' for one,
// letters compare case-insensitively. As on DOS, "X.*" also fits a name "X" without
// extension, so "*.*" fits every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// One entry found, and the state of the search.
struct SearchRec {
  uint8_t attr = 0;
  uint32_t time = 0;  // packed
  int32_t size = 0;
  std::string name;   // code page 437, without directory

  struct Found {
    uint8_t attr;
    uint32_t time;
    int32_t size;
    std::string name;
  };
  std::vector<Found> pending;  // what FindNext still has to give
  size_t next = 0;
};

// Searches the directory part of `pattern` (the current directory when it has none) for the
// names that fit its last component. Ordinary files are always found; hidden, system and
// directory entries only when `attr` holds their bit. A directory other than "/" shows "."
// and ".." first, as a DOS sub-directory does; the other entries follow in name order.
// 0 with the first entry, 18 when nothing fits, 3 when the directory does not exist.
int FindFirst(std::string_view pattern, uint8_t attr, SearchRec& rec);
int FindNext(SearchRec& rec);  // 0 or 18

}  // namespace dos
