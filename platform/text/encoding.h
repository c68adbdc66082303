// Which encoding a text file read by the programs is in. Files are read as UTF-8 when they
// are valid UTF-8 holding non-ASCII bytes, as UTF-16 when they begin with its byte-order
// mark, as Windows-1252 when their bytes make no sense as French text in code page 437 but
// do in Windows-1252, else as code page 437 (what the old PC wrote).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

enum class Encoding { Cp437, Utf8, Utf16Le, Utf16Be, Windows1252 };

// The name a teacher knows the encoding by (UTF-8).
std::string_view EncodingName(Encoding encoding);

// The encoding told by a byte-order mark at the start of a file, and the mark's length;
// Cp437 and 0 when there is none.
Encoding ByteOrderMark(std::string_view start, std::size_t* length = nullptr);

// Unicode of a byte in Windows-1252 (ISO-8859-1 with printing characters in 80h-9Fh);
// the five bytes it leaves undefined give U+FFFD.
char32_t FromWindows1252(unsigned char c);

// Watches a file's bytes, in order and in as many pieces as wanted.
class EncodingScan {
 public:
  void Add(std::string_view bytes);
  // The encoding the programs read the file in.
  Encoding Result() const;
  // Accented letters of Windows-1252 seen, even where letters of code page 437 beside them
  // keep the file in code page 437.
  bool HasWindowsLetters() const { return windowsLetters_; }
  // Zero bytes in every other place, as UTF-16 text without its byte-order mark.
  bool LooksLikeUtf16() const;

 private:
  std::uint64_t size_ = 0, zeros_[2] = {0, 0};
  char start_[3] = {};
  bool valid_ = true, nonAscii_ = false, windowsLetters_ = false, dosLetters_ = false;
  char pending_[4] = {};
  std::size_t pendingLength_ = 0, pendingNeed_ = 0;
};

Encoding DetectEncoding(std::string_view bytes);

// A text in `encoding` (without its byte-order mark) to code page 437; characters that
// code page 437 lacks become '?' and are added to `lost`, when given.
std::string Decode(std::string_view bytes, Encoding encoding, std::u32string* lost = nullptr);

}  // namespace cp437
