// Text files read line by line, in the encoding cp437::EncodingScan finds (UTF-8, UTF-16
// with its byte-order mark, Windows-1252 where certain, else code page 437); lines come out
// in code page 437 whichever it is. A line ends at LF, CR LF or a lone CR; a Ctrl-Z (1Ah)
// ends the file; a last line without a line end still counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/handles.h"
#include "platform/text/encoding.h"

namespace dos {

// Far above any exercise, series or help file: a larger one (or a device that never ends,
// such as /dev/zero) is refused at Open with kTextTooLarge, so no file is read for ever.
inline constexpr size_t kMaxTextFileSize = size_t(1) << 20;
// Not a DOS code: the file is larger than kMaxTextFileSize.
inline constexpr int kTextTooLarge = 0x100;

class TextReader {
 public:
  TextReader() = default;
  ~TextReader() { Close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // 0, the DOS error of the opening, or kTextTooLarge. Reads the file once to choose its
  // encoding; an error of that reading is answered by the first ReadLine.
  int Open(std::string_view path);
  void Close();

  // True once every line has been read (also for a file that is not open); false while a
  // read error waits to be reported.
  bool AtEnd();
  // The next line, cut to `limit` characters (the rest of the line is skipped). 0, or the
  // DOS error of a failed read (the line is then empty).
  int ReadLine(std::string& line, size_t limit = 255);
  bool IsUtf8() const { return encoding_ == cp437::Encoding::Utf8; }
  cp437::Encoding encoding() const { return encoding_; }
  // What the opening saw of the file's bytes (up to a Ctrl-Z outside UTF-16).
  const cp437::EncodingScan& scan() const { return scan_; }
  // The characters of the last line read that code page 437 lacks: they became '?'.
  const std::u32string& LostCharacters() const { return lost_; }

 private:
  static constexpr int kEnd = -1, kFailed = -2;
  int Peek();  // the next byte, kEnd at the end of the file or a Ctrl-Z, kFailed on error
  void Skip() { ++pos_; }
  int Unit();  // the next UTF-16 unit, or kEnd, kFailed
  bool Wide() const {
    return encoding_ == cp437::Encoding::Utf16Le || encoding_ == cp437::Encoding::Utf16Be;
  }
  void Rewind();

  Handle handle_ = 0;
  cp437::Encoding encoding_ = cp437::Encoding::Cp437;
  cp437::EncodingScan scan_;
  int pendingUnit_ = -1;  // read ahead after a CR
  std::u32string lost_;
  bool ended_ = false;
  int error_ = 0;
  size_t pos_ = 0, len_ = 0;
  size_t taken_ = 0;  // bytes read from the file since the last rewind
  unsigned char buf_[4096];
};

// Every line of a text file; 0 or the DOS error (the lines read before a read error stay).
int ReadTextLines(std::string_view path, std::vector<std::string>& lines, size_t limit = 255);

}  // namespace dos
