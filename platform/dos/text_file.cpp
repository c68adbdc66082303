/*
 * Reads a file through one buffer, twice over: Open makes a first pass to choose the encoding and
 * check the size, then goes back to the start for ReadLine. Both passes take their bytes from
 * Peek, which alone refills the buffer and stops at a Ctrl-Z. An end or an error stays in ended_
 * or error_ until Close or Rewind, so a failure met in the first pass is still there for ReadLine.
 */
#include "platform/dos/text_file.h"

#include "platform/dos/errors.h"
#include "platform/text/cp437.h"

namespace dos {

int TextReader::Open(std::string_view path) {
  Close();
  int code = dos::Open(path, Access::Read, handle_);
  if (code != kOk) return code;
  utf8_ = ScanEncoding();
  // The scan may stop at the first byte that is not UTF-8: the rest is read only to know
  // that the file ends within the bound.
  while (Peek() >= 0) pos_ = len_;
  if (error_ == kTextTooLarge) {
    Close();
    return kTextTooLarge;
  }
  // After a read error there is no rewind, as it would overwrite error_ and lose what ReadLine has
  // to report.
  if (error_ == kOk) {
    Rewind();
    // A byte-order mark, as some editors write it, is not text.
    if (utf8_ && Peek() == 0xEF && len_ - pos_ >= 3 && buf_[pos_ + 1] == 0xBB &&
        buf_[pos_ + 2] == 0xBF)
      pos_ += 3;
  }
  return kOk;
}

void TextReader::Close() {
  if (handle_) dos::Close(handle_);
  handle_ = 0;
  utf8_ = false;
  ended_ = false;
  error_ = kOk;
  pos_ = len_ = taken_ = 0;
}

void TextReader::Rewind() {
  int32_t at;
  error_ = Seek(handle_, 0, Origin::Start, at);
  pos_ = len_ = taken_ = 0;
  ended_ = false;
}

int TextReader::Peek() {
  if (error_) return kFailed;
  if (ended_ || !handle_) return kEnd;
  if (pos_ == len_) {
    uint32_t got = 0;
    error_ = Read(handle_, buf_, sizeof buf_, got);
    taken_ += got;
    // A file of exactly 1048576 bytes passes, since its next read adds 0; one byte more makes
    // taken_ 1048577 and fails.
    if (!error_ && taken_ > kMaxTextFileSize) error_ = kTextTooLarge;
    if (error_) return kFailed;
    pos_ = 0;
    len_ = got;
    if (got == 0) {
      ended_ = true;
      return kEnd;
    }
  }
  if (buf_[pos_] == 0x1A) {
    ended_ = true;
    return kEnd;
  }
  return buf_[pos_];
}

bool TextReader::ScanEncoding() {
  bool nonAscii = false;
  for (int c; (c = Peek()) >= 0;) {
    Skip();
    if (c < 0x80) continue;
    char seq[4] = {char(c)};
    // C3h, the first byte of é, gives 1 more byte to read; 82h fits no pattern, gives 0 and
    // settles on code page 437.
    size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    if (extra == 0) return false;
    for (size_t k = 1; k <= extra; ++k) {
      int d = Peek();
      if (d < 0) return false;
      Skip();
      seq[k] = char(d);
    }
    size_t i = 0;
    if (cp437::DecodeUtf8(seq, extra + 1, i) < 0) return false;
    nonAscii = true;
  }
  return nonAscii;
}

bool TextReader::AtEnd() { return Peek() == kEnd; }

int TextReader::ReadLine(std::string& line, size_t limit) {
  line.clear();
  lost_.clear();
  // Enough raw bytes for `limit` characters in either encoding.
  size_t keep = utf8_ ? limit * 4 : limit;
  for (;;) {
    int c = Peek();
    if (c == kFailed) {
      line.clear();
      return error_;
    }
    if (c == kEnd) break;
    Skip();
    if (c == '\n') break;
    if (c == '\r') {
      // Peek refills the buffer if the CR was its last byte, so a pair split between two reads
      // still ends one line.
      if (Peek() == '\n') Skip();
      break;
    }
    if (line.size() < keep) line.push_back(char(c));
  }
  if (utf8_) line = cp437::FromUtf8(line, &lost_);
  // Cut only after the conversion, because the limit counts characters, not UTF-8 bytes.
  if (line.size() > limit) line.resize(limit);
  return kOk;
}

int ReadTextLines(std::string_view path, std::vector<std::string>& lines, size_t limit) {
  lines.clear();
  TextReader reader;
  int code = reader.Open(path);
  std::string line;
  while (code == kOk && !reader.AtEnd()) {
    code = reader.ReadLine(line, limit);
    if (code == kOk) lines.push_back(line);
  }
  return code;
}

}  // namespace dos
