#include "platform/text/csv.h"

namespace csv {

std::string Field(std::string_view text) {
  std::string field(text);
  // A spreadsheet takes a field beginning with one of these as a formula: a name typed by
  // a pupil must stay a text.
  bool formula = !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos;
  if (formula) field.insert(field.begin(), '\'');
  bool quote = formula || field.find_first_of(";\"\r\n") != std::string::npos ||
               (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quote) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace csv
