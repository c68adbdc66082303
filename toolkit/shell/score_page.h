// The score browser: the "SCORES" window, in which a pupil pages through the records of a
// score file, eight a page, under the pupil's name and class. " SUIV " and " PREC " (PgDn,
// PgUp) turn the pages, "  OK  " closes.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/window.h"
#include "toolkit/shell/score_file.h"
#include "toolkit/storage/collection.h"
#include "toolkit/system/memory.h"

namespace tk {

// The records of one score file, a page of eight at a time. Each row reads, by character
// columns: the record's number in 1-2, the program from 4, the exercise from 13, the
// attempts in 23-24, the best score in 28-30 followed by "%"; rows fill the 40 columns.
class ScorePage : public View {
 public:
  enum : uint8_t { kFileUnavailable = 2 };  // status: the score file cannot be read
  static constexpr int kRecordsPerPage = 8;

  // Reads the file once; with a filter (cut to 8 characters) only the records of that
  // program are kept.
  ScorePage(std::string_view code, std::string_view filter);

  void OnEvent(Event& event) override;
  void Display() override;
  Str ErrorText() override;          // status 2: "Fichier score inaccessible."
  std::string_view TypeName() const override { return "ScorePage"; }
  void Describe(ViewDescription& out) const override;  // the ten lines shown

  // Line 1 and 2: the pupil; lines 3 to 10: the rows of records top .. top + 7.
  Str LineText(int line) const;
  int RecordCount() const { return records ? records->Count() : 0; }
  ScoreRecord Record(int k) const;  // k from 1; a blank record beyond the count

  Owned<Collection> records;  // 22-byte records as in the file, in file order
  PupilHeader pupil;
  int16_t top = 1;  // first record of the page: 1, 9, 17, ...
};

// The "SCORES" window: the page, then " SUIV ", "  OK  ", " PREC ".
class ScoreBrowser : public Window {
 public:
  static constexpr int kPageWidth = 320, kPageHeight = 120;

  // Unsound (with the page's ErrorText) when the score file cannot be read.
  ScoreBrowser(std::string_view code, std::string_view filter);
  std::string_view TypeName() const override { return "ScoreBrowser"; }

  ScorePage* page = nullptr;  // none when it could not be made
};

}  // namespace tk
