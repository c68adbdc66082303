// Writing a .fac exercise file from its pairs, so that fac::ReadPool gives them back.
//
// The file is written in UTF-8 with CR LF line ends, as the bundled files are: the reader
// takes valid UTF-8 that holds non-ASCII characters as UTF-8, and every code page 437
// character has its Unicode one, so the texts come back byte for byte; a file of ASCII
// texts is the same in both encodings, as an old PC wrote it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/fac/fac_file.h"

namespace fac {

// Why the pairs cannot be written so that the reader gives them back as records, in
// French (UTF-8) for a teacher; none when they can. Texts are code page 437. Blanks are no
// problem: the reader removes them, as it always has, so they come back without.
std::optional<std::string> Problem(std::span<const Pair> pairs, std::string_view title = {});

// The file's bytes: a comment line "{ title }" when a title is given, then for each pair
// its marker "{#n" (n from 1), its left text and its right text.
// pre: !Problem(pairs, title).
std::string Encode(std::span<const Pair> pairs, std::string_view title = {});

// Encode, put in the file's place whole or not at all (dos::ReplaceFile). False when the
// pairs have a problem or the file cannot be written. `path`: code page 437.
bool Write(std::string_view path, std::span<const Pair> pairs, std::string_view title = {});

}  // namespace fac
