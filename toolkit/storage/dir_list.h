// The entries of one directory, sorted for display: the parent entry and the
// sub-directories by name, then the files that fit the pattern, by name.
#pragma once

#include <string_view>

#include "toolkit/storage/dir_entry.h"
#include "toolkit/storage/pointer_collection.h"

namespace tk {

class DirList : public PointerCollection {
 public:
  enum : uint16_t { kInvalidDirectory = 7 };

  // A path naming a directory lists all its files; one ending in a name pattern lists the
  // matching files of its directory; the empty path lists the current directory. An empty
  // name becomes "*", an empty extension ".*".
  explicit DirList(std::string_view path);
  ~DirList() override;

  Str ErrorText() override;
  int Compare(int i, int j) override;
  void FreeItem(void* item) override;
  // Replaces the items by the directory's entries.
  virtual void ReadDir();

  // Lists, with the files of the directory, those of `dir` (ending with '/') that fit the
  // pattern, for as long as the directory listed is the one this list began with: a file
  // of `dir` hides the directory's file of the same name (the teacher's own exercises
  // among the bundled ones). An empty `dir` lists the directory alone.
  void SetFirstFolder(std::string_view dir);
  // The full path of the entry at `index`, in its directory or in the first folder; empty
  // outside 1..Count().
  Str PathOf(int index) const;

  // Lists another directory with the same pattern. A path that is not an existing
  // directory sets status 7 and leaves the list as it was.
  void ChangeDir(std::string_view path);
  const Str& DirName() const { return directory_; }  // full path ending with '/'
  const Str& Pattern() const { return pattern_; }
  // The entry at `index`; nullptr outside 1..Count().
  const DirEntry* Entry(int index) const { return static_cast<const DirEntry*>(At(index)); }

 private:
  // Adds what one search in `dir` finds: directories or files only.
  void AddFound(const Str& dir, std::string_view pattern, uint8_t attr, bool directories,
                bool firstFolder = false);
  // Adds the first folder's files and removes the directory's files they hide.
  void AddFirstFolder();

  Str pattern_;
  Str directory_;
  Str start_;        // the directory first listed
  Str firstFolder_;  // empty: none
};

Str DirListErrorText(uint16_t status);

}  // namespace tk
