// Fields of the semicolon-separated files a teacher opens in a spreadsheet.
#pragma once

#include <string>
#include <string_view>

namespace csv {

// `text` as one field: quoted where it holds a separator, a quote, a line end or an outer
// space, and guarded by a leading apostrophe where a spreadsheet would take it as a formula.
std::string Field(std::string_view text);

}  // namespace csv
