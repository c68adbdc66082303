// The class report in its three forms: a text table for the terminal, a CSV file for a
// spreadsheet (LibreOffice Calc in a French locale), and one self-contained HTML page.
#pragma once

#include <string>

#include "teacher/class_results.h"

namespace teacher {

// The class table: a line a pupil, a column an exercise; averages and counts below it;
// the files left out or damaged after it.
std::string TextReport(const ClassResults& c, const std::string& date);
// A line a class, a column an exercise: average and pupils who tried.
std::string TextSchoolSummary(const SchoolResults& s, const std::string& date);

// UTF-8 with a byte-order mark, ';' between fields, CRLF; a header row, then a row per
// pupil and result (a pupil without results: one row, its result's fields empty), with
// whether it is a success and the class folder.
std::string CsvReport(const std::vector<const ClassResults*>& classes);
// Every journal entry of the classes' pupils in the period, a row each, same rules.
std::string JournalCsv(const std::vector<const ClassResults*>& classes);

// The class page. `schoolPage`: the summary's file name to link back to, or empty.
std::string HtmlReport(const ClassResults& c, const std::string& date,
                       const std::string& schoolPage = "");
// The school page: a line a class, linking to the class pages `classPages` (same order).
std::string HtmlSchoolSummary(const SchoolResults& s, const std::string& date,
                              const std::vector<std::string>& classPages);

// Escaping of texts that come from outside (pupils' names).
std::string EscapeHtml(std::string_view text);
std::string CsvField(std::string_view text);
// Characters (code points) of a UTF-8 text.
size_t Columns(std::string_view utf8);

}  // namespace teacher
