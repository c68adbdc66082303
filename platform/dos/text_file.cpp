#include "platform/dos/text_file.h"

#include "platform/dos/errors.h"
#include "platform/text/cp437.h"

namespace dos {

int TextReader::Open(std::string_view path) {
  Close();
  int code = dos::Open(path, Access::Read, handle_);
  if (code != kOk) return code;
  // UTF-16 is known by its mark alone; its bytes 1Ah are parts of characters.
  if (Peek() >= 0) encoding_ = cp437::ByteOrderMark({reinterpret_cast<const char*>(buf_), len_});
  if (!Wide()) encoding_ = cp437::Encoding::Cp437;
  // The whole file is read to choose its encoding and to know that it ends within the bound.
  while (Peek() >= 0) {
    size_t end = pos_;
    while (end < len_ && (Wide() || buf_[end] != 0x1A)) ++end;
    scan_.Add({reinterpret_cast<const char*>(buf_) + pos_, end - pos_});
    pos_ = end;
  }
  if (error_ == kTextTooLarge) {
    Close();
    return kTextTooLarge;
  }
  encoding_ = scan_.Result();
  if (error_ == kOk) {
    Rewind();
    // A byte-order mark, as some editors write it, is not text.
    size_t mark = 0;
    if (Peek() >= 0 &&
        cp437::ByteOrderMark({reinterpret_cast<const char*>(buf_), len_}, &mark) == encoding_)
      pos_ += mark;
  }
  return kOk;
}

void TextReader::Close() {
  if (handle_) dos::Close(handle_);
  handle_ = 0;
  encoding_ = cp437::Encoding::Cp437;
  scan_ = {};
  pendingUnit_ = -1;
  ended_ = false;
  error_ = kOk;
  pos_ = len_ = taken_ = 0;
}

void TextReader::Rewind() {
  int32_t at;
  error_ = Seek(handle_, 0, Origin::Start, at);
  pos_ = len_ = taken_ = 0;
  pendingUnit_ = -1;
  ended_ = false;
}

int TextReader::Peek() {
  if (error_) return kFailed;
  if (ended_ || !handle_) return kEnd;
  if (pos_ == len_) {
    uint32_t got = 0;
    error_ = Read(handle_, buf_, sizeof buf_, got);
    taken_ += got;
    if (!error_ && taken_ > kMaxTextFileSize) error_ = kTextTooLarge;
    if (error_) return kFailed;
    pos_ = 0;
    len_ = got;
    if (got == 0) {
      ended_ = true;
      return kEnd;
    }
  }
  if (buf_[pos_] == 0x1A && !Wide()) {
    ended_ = true;
    return kEnd;
  }
  return buf_[pos_];
}

int TextReader::Unit() {
  if (pendingUnit_ >= 0) {
    int u = pendingUnit_;
    pendingUnit_ = -1;
    return u;
  }
  int a = Peek();
  if (a < 0) return a;
  Skip();
  int b = Peek();
  if (b == kFailed) return kFailed;
  if (b == kEnd) return kEnd;  // half a character at the end is dropped
  Skip();
  int u = encoding_ == cp437::Encoding::Utf16Le ? a | b << 8 : a << 8 | b;
  if (u == 0x1A) {
    ended_ = true;
    return kEnd;
  }
  return u;
}

bool TextReader::AtEnd() { return pendingUnit_ < 0 && Peek() == kEnd; }

int TextReader::ReadLine(std::string& line, size_t limit) {
  line.clear();
  lost_.clear();
  if (Wide()) {
    // Through UTF-8, so that surrogate pairs and lost characters are told as elsewhere.
    std::string utf8;
    char32_t high = 0;
    for (;;) {
      int u = Unit();
      if (u == kFailed) return error_;
      if (u == kEnd || u == '\n') break;
      if (u == '\r') {
        int next = Unit();
        if (next == kFailed) return error_;
        if (next >= 0 && next != '\n') pendingUnit_ = next;
        break;
      }
      if (utf8.size() >= limit * 4) continue;
      char32_t c = char32_t(u);
      if (c >= 0xD800 && c < 0xDC00) {
        high = c;
        continue;
      }
      if (c >= 0xDC00 && c < 0xE000) c = high ? 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00) : 0xFFFD;
      else if (high) cp437::AppendUtf8(utf8, 0xFFFD);
      high = 0;
      cp437::AppendUtf8(utf8, c);
    }
    if (high) cp437::AppendUtf8(utf8, 0xFFFD);
    line = cp437::FromUtf8(utf8, &lost_);
    if (line.size() > limit) line.resize(limit);
    return kOk;
  }
  // Enough raw bytes for `limit` characters in either encoding.
  const bool utf8 = encoding_ == cp437::Encoding::Utf8;
  size_t keep = utf8 ? limit * 4 : limit;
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
      if (Peek() == '\n') Skip();
      break;
    }
    if (line.size() < keep) line.push_back(char(c));
  }
  if (encoding_ != cp437::Encoding::Cp437) line = cp437::Decode(line, encoding_, &lost_);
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
