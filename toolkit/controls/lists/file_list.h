// The list of a directory for the file selector: the parent entry and the sub-directories,
// then the files that fit the name pattern, each with its size. Accepting a directory
// enters it; Alt-L asks for another directory to list.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/lists/item_list.h"
#include "toolkit/storage/dir_list.h"
#include "toolkit/system/memory.h"

namespace tk {

enum : uint16_t {
  NewDriveCommand = 50,  // ask for another directory to list (Alt-L)
};

class FileList : public ItemList {
 public:
  // Status beyond the base ones: the directory listing reported an error.
  enum : uint8_t { kListingFailed = 8 };
  // The directory prompt's field: a path, not the drive letter it was on the PC.
  static constexpr int kDirectoryFieldLength = 60;

  static constexpr int WidthFor(int columns) { return 168 * columns - 8; }
  static constexpr int HeightFor(int rows) { return kRowHeight * rows; }

  // At (0, 0), 20 characters a column, listing `mask`, taken whole (a program directory
  // often passes 80 characters, and a cut mask names another directory): a directory, or a
  // directory and a name pattern ("~/exos/*.fac"). Status 1 without a listing, 8 when the
  // listing failed. The files of `firstFolder` that fit the pattern are listed with those
  // of the mask's directory, hiding its files of the same name (DirList::SetFirstFolder).
  FileList(int columns, int rows, std::string_view mask, std::string_view firstFolder = {});

  void OnEvent(Event& event) override;
  Str ErrorText() override;          // 8: the listing's own text
  std::string_view TypeName() const override { return "FileList"; }

  // The name cut or padded to 13, then "< REP >" or the size in 7 characters.
  Str ItemText(int i) const override;
  int ItemCount() const override;

  // The folder and the name of the current entry; empty when there is none.
  Str SelectedPath() const;

  Owned<DirList> entries;  // none when it could not be made

 private:
  void AskForDirectory();
  void EnterCurrentDirectory();
  void ShowFromStart();  // first entry current, first page shown
  bool CurrentIsDirectory() const;
};

}  // namespace tk
