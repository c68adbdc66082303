// The file selector: a window "FICHIERS" around a two-column list of a directory, and
// ChooseFile, which runs it and answers the chosen path.
#pragma once

#include <string_view>

#include "toolkit/controls/lists/file_list.h"
#include "toolkit/controls/window.h"

namespace tk {

class FileWindow : public Window {
 public:
  static constexpr int kColumns = 2, kRows = 10;

  // Centred on the screen; the list (two columns of ten rows) has the focus.
  explicit FileWindow(std::string_view mask, std::string_view firstFolder = {});

  // The window's frame and a black line between the two columns.
  void DrawFrame() override;
  std::string_view TypeName() const override { return "FileWindow"; }

  FileList* list;  // none when it could not be made (status 1)
};

// Lets the pupil pick a file of `mask` (a directory and a name pattern, "~/exos/*.fac"),
// entering directories on the way. The full path of the file, or the empty text when the
// selector is closed without a choice. The files of `firstFolder` are listed with those of
// the mask's directory and hide theirs of the same name (FileList).
Str ChooseFile(std::string_view mask, std::string_view firstFolder = {});

}  // namespace tk
