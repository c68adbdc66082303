// Writing a help file from its pages, so that tk::HelpPages gives them back.
//
// The file is written in UTF-8 with CR LF line ends, as the bundled help files are (see
// fac_writer.h for why the texts come back byte for byte): each page's lines, then a line
// "#" that ends the page.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace help {

using Page = std::vector<std::string>;  // its lines, code page 437, empty ones included

// Why the pages cannot be written so that the reader gives them back, in French (UTF-8)
// for a teacher; none when they can. The reader starts a page at its first non-empty line
// and ends it at a line beginning with "#", so a page must begin with a non-empty line
// (an empty page cannot be written) and hold no line beginning with "#"; lines are read up
// to 255 characters.
std::optional<std::string> Problem(std::span<const Page> pages);

// The file's bytes. pre: !Problem(pages).
std::string Encode(std::span<const Page> pages);

// Encode, put in the file's place whole or not at all (dos::ReplaceFile). False when the
// pages have a problem or the file cannot be written. `path`: code page 437.
bool Write(std::string_view path, std::span<const Page> pages);

}  // namespace help
