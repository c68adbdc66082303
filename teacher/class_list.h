// The class list, kept by the teacher: the pupils of a class folder, pupils added from a
// spreadsheet before they first sit down, a name corrected, a year archived and the next
// one started, a pupil who leaves. Every change goes through the score-file code and its
// lock, never changes a record, and deletes nothing: what leaves the class goes to
// Archives/NOM/ inside the folder. Shared by `eleves` and the workshop's class page.
//
// Folders are code page 437 paths, as everywhere in the suite; every text given or
// answered is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "teacher/class_results.h"

namespace teacher {

struct ClassMember {
  std::string code, surname, firstName, className;
  std::string lastActivity;  // "04/01/2027": the journal's last entry, else the score
                             // file's last change; empty when neither is known
};

struct ClassListing {
  std::string name;                  // the folder's name
  std::vector<ClassMember> pupils;   // by code
  std::vector<FileProblem> problems;  // files that could not be read, as in the report
  bool unreadable = false;           // the folder itself could not be listed
};
ClassListing ListPupils(std::string_view dir);

// What an operation did, a line each, and what it could not do, with why (French).
struct ClassChange {
  std::vector<std::string> done;
  std::vector<std::string> problems;
  bool Ok() const { return problems.empty(); }
};

struct NewPupil {
  std::string surname, firstName, className;
  std::string code;  // empty: made from the names
  size_t line = 0;   // in the file it came from
};

// The rows of a CSV file as a spreadsheet saves it: "nom;prénom;classe[;code]" (';' or ','
// between fields, fields in double quotes, UTF-8 with or without its byte-order mark, or
// Windows-1252); a first row of column names is skipped. Rows that are no pupil go to
// `problems`.
std::vector<NewPupil> ParsePupilCsv(std::string_view bytes, std::vector<std::string>& problems);

// A code by the code rule (1 to 8 of A-Z, 0-9 and "_") from the surname, then the first
// name, unlike every code in `taken`: "DUPONT", "DUPONTA", "DUPONT2"...
std::string MakeCode(const NewPupil& pupil, const std::vector<std::string>& taken);

// Creates each pupil's score file (header only), so that the pupil finds the code in the
// programs' "Lister". A code already in the folder is never touched.
ClassChange AddPupils(std::string_view dir, const std::vector<NewPupil>& pupils);

// The pupil's surname, first name and class, those given (non-null) replaced; the records
// stay as they are.
ClassChange CorrectPupil(std::string_view dir, std::string_view code, const std::string* surname,
                         const std::string* firstName, const std::string* className);

// The school year of today's date, "2026-2027" (it starts in August).
std::string SchoolYear();

// Moves every score file and journal of the folder (archive) or those of one pupil
// (retire) into Archives/`name`/ (empty name: SchoolYear()). A file whose name is already
// taken there is left in place, and told.
ClassChange ArchiveClass(std::string_view dir, std::string name);
ClassChange RetirePupil(std::string_view dir, std::string_view code, std::string name);

}  // namespace teacher
