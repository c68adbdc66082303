#include "toolkit/images/pcx_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/text/cp437.h"
#include "platform/video/adapter.h"
#include "toolkit/storage/buf_stream.h"
#include "toolkit/storage/dos_stream.h"
#include "toolkit/storage/xms_stream.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

constexpr uint16_t kStreamBuffer = 16384;
constexpr int kPlanarRowBytes = 80;  // planar and CGA memory
constexpr int kMcgaWidth = 320;
constexpr uint32_t kCgaOddBank = 8192;
constexpr uint8_t kCountBase = 0xC0;
constexpr uint8_t kPaletteMark = 12;
constexpr int32_t kTrailingPalette = 769;  // the mark and 256 triples
constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kRunLength = 1;

// Header offsets.
enum : int {
  kManufacturerAt = 0,
  kVersionAt = 1,
  kEncodingAt = 2,
  kBitsAt = 3,
  kXMinAt = 4,
  kYMinAt = 6,
  kXMaxAt = 8,
  kYMaxAt = 10,
  kColoursAt = 16,
  kPlanesAt = 65,
  kBytesPerLineAt = 66,
};

struct ModeInfo {
  uint8_t mode;
  int planes, bits;
  int lastRow;
};

constexpr ModeInfo kModes[] = {
    {video::kCga320, 1, 2, 199}, {video::kCga640, 1, 1, 199}, {video::kEga, 4, 1, 349},
    {video::kMono480, 1, 1, 479}, {video::kVga, 4, 1, 479},   {video::kMcga, 1, 8, 199},
};

const ModeInfo* FindMode(int mode) {
  for (const ModeInfo& m : kModes)
    if (m.mode == mode) return &m;
  return nullptr;
}

int Word(const uint8_t* p) { return p[0] | p[1] << 8; }

void LoadRegisters() {
  auto& a = video::adapter();
  for (int i = 0; i < 16; ++i) a.SetPaletteRegister(i, pictureColours().registers[i]);
}

void LoadColourTable() {
  auto& a = video::adapter();
  const auto& c = pictureColours().colours;
  for (int i = 0; i < 256; ++i) a.SetDac(i, {c[i][0], c[i][1], c[i][2]});
}

// Carriage returns separate the lines of a text; each becomes a line of its own.
void Report(PcxPicture& picture) {
  std::string text = cp437::ToUtf8(picture.ErrorText());
  std::replace(text.begin(), text.end(), '\r', '\n');
  text += '\n';
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

PictureColours& pictureColours() {
  static PictureColours colours;
  return colours;
}

PcxPicture::PcxPicture(Owned<BufStream> source) : stream(std::move(source)) {
  if (!stream) {
    status = kNoMemory;
    return;
  }
  if (!stream->Ok()) {
    status = kStreamFailed;
    return;
  }
  header = static_cast<uint8_t*>(AllocBlock(kHeaderSize));
  lineBuf = static_cast<uint8_t*>(AllocBlock(kLineBufSize));
  if (!header || !lineBuf) {
    status = kNoMemory;
    return;
  }
  std::memset(lineBuf, 0, kLineBufSize);
  stream->Read(header, kHeaderSize);
  if (!stream->Ok()) {
    status = kStreamFailed;
    return;
  }
  lineBytes = Planes() * BytesPerLine();
  x = Word(header + kXMinAt);
  y = Word(header + kYMinAt);
  width = Word(header + kXMaxAt) - x + 1;
  height = Word(header + kYMaxAt) - y + 1;
  const bool valid = stream->GetPos() == kHeaderSize && header[kManufacturerAt] == kManufacturer &&
                     header[kEncodingAt] == kRunLength && lineBytes > 0 &&
                     lineBytes <= kMaxLineBytes && width > 0 && height > 0;
  if (!valid) status = kInvalid;
}

PcxPicture::~PcxPicture() {
  stream.reset();
  FreeBlock(header, kHeaderSize);
  FreeBlock(lineBuf, kLineBufSize);
}

int PcxPicture::Version() const { return header ? header[kVersionAt] : 0; }
int PcxPicture::BitsPerPixel() const { return header ? header[kBitsAt] : 0; }
int PcxPicture::Planes() const { return header ? header[kPlanesAt] : 0; }
int PcxPicture::BytesPerLine() const { return header ? Word(header + kBytesPerLineAt) : 0; }

bool PcxPicture::Ok() {
  if (status != 0) return false;
  if (stream->Ok()) return true;
  status = kStreamFailed;
  return false;
}

Str PcxPicture::ErrorText() {
  switch (status) {
    case kUnsupported:
      return Str("Format de fichier PCX non reconnu\rModes CGA, EGA, VGA ou MCGA seuls acceptés."_cp);
    case kWrongMode: return Str("Le mode vidéo utilisé ne convient pas."_cp);
    case kInvalid: return Str("Fichier PCX non valide."_cp);
    case kStreamFailed: return stream ? stream->ErrorText() : Str();
    case kNoMemory: return Str("Mémoire insuffisante."_cp);
    default: return Str();
  }
}

void PcxPicture::SetArea(int ax, int ay, int w, int h) {
  if (ax >= 0) x = ax;
  if (ay >= 0) y = ay;
  if (w > 0) width = w;
  if (h > 0) height = h;
}

void PcxPicture::ChooseMode() {
  const int p = Planes(), b = BitsPerPixel();
  if (p == 4 && b == 1) mode = video::kVga;
  else if (p == 1 && b == 1) mode = video::kMono480;
  else if (p == 1 && b == 2) mode = video::kCga320;
  else if (p == 1 && b == 8) mode = video::kMcga;
  else status = kUnsupported;
}

bool PcxPicture::FitsMode() {
  const ModeInfo* m = FindMode(mode);
  if (!m || m->planes != Planes() || m->bits != BitsPerPixel()) {
    status = kUnsupported;
    return false;
  }
  return true;
}

bool PcxPicture::CheckMode() {
  if (!FitsMode()) return false;
  if (video::adapter().mode() != mode) {
    status = kWrongMode;
    return false;
  }
  return true;
}

void PcxPicture::Draw() {
  if (!Ok() || !CheckMode()) return;
  const int last = std::min(y + height - 1, FindMode(mode)->lastRow);
  if (mode == video::kMcga) {
    SetVga256Palette();
  } else if (Version() == 5) {
    if (mode == video::kEga) SetEgaPalette();
    else if (mode == video::kVga) SetVga16Palette();
  }
  for (int row = y; row <= last; ++row) {
    DecodeLine();
    if (!Ok()) return;
    switch (mode) {
      case video::kMcga: PutLinear(row); break;
      case video::kCga320:
      case video::kCga640: PutCga(row); break;
      default: PutPlanar(row); break;
    }
  }
}

// Run-length decoding of one line into lineBuf. The stream's buffer is taken in chunks
// that never go past its loaded bytes; when they run out in the middle of a line it is
// reloaded from the position reached, and a file that ends before the line does is
// invalid. What a chunk holds beyond the line is given back by a seek inside the buffer.
void PcxPicture::DecodeLine() {
  constexpr int kChunk = 512;
  uint8_t chunk[kChunk];
  auto loaded = [this] { return int(stream->BufferEnd()) - int(stream->BufferPos()); };
  if (loaded() < lineBytes) stream->LoadBuffer(stream->GetPos());
  int produced = 0, count = 0;
  while (produced < lineBytes) {
    if (loaded() == 0) stream->LoadBuffer(stream->GetPos());
    if (!stream->Ok()) return;
    const int n = std::min(loaded(), kChunk);
    if (n == 0) {
      status = kInvalid;
      return;
    }
    const int32_t start = stream->GetPos();
    stream->Read(chunk, uint32_t(n));
    int used = 0;
    while (used < n && produced < lineBytes) {
      const uint8_t v = chunk[used++];
      if (count > 0) {
        // A run may pass the line's end (those bytes are not used) but never the buffer's.
        std::memset(lineBuf + produced, v, std::min(count, kLineBufSize - produced));
        produced += count;
        count = 0;
      } else if (v < kCountBase) {
        lineBuf[produced++] = v;
      } else {
        count = v - kCountBase;  // 0: the next byte is a code again
      }
    }
    if (used < n) stream->Seek(start + used);
  }
}

// Planes of modes 10h, 11h, 12h on a byte boundary: x is rounded down to a multiple of 8
// and the pixels of the last byte beyond the width are written as 0. The line is cut when
// it would reach byte 80 or beyond, and its last byte is then not masked.
void PcxPicture::PutPlanar(int row) {
  int n = (width + 7) / 8, rem = width % 8;
  const int start = x / 8;
  if (start + n >= kPlanarRowBytes) {
    n = kPlanarRowBytes - start;
    rem = 0;
  }
  if (n <= 0) return;
  const uint8_t mask = rem ? uint8_t(0xFF << (8 - rem)) : 0xFF;
  const int bpl = BytesPerLine();
  auto& a = video::adapter();
  const uint32_t at = uint32_t(row) * kPlanarRowBytes + uint32_t(start);
  // Write mode 0 and the map mask are the adapter's defaults; the mask goes with each write.
  for (int p = 0; p < Planes() && p * bpl + n <= kLineBufSize; ++p) {
    uint8_t* plane = lineBuf + p * bpl;
    plane[n - 1] &= mask;
    for (int i = 0; i < n; ++i) a.WritePlanar(at + uint32_t(i), plane[i], uint8_t(1 << p));
  }
}

// Mode 13h: a byte a pixel, cut at the right edge.
void PcxPicture::PutLinear(int row) {
  int n = width;
  if (x + width > kMcgaWidth) n = kMcgaWidth - x;
  auto& a = video::adapter();
  const uint32_t at = uint32_t(row) * kMcgaWidth + uint32_t(std::max(x, 0));
  for (int i = 0; i < n; ++i) a.WriteLinear(at + uint32_t(i), lineBuf[i]);
}

// CGA modes: interleaved banks, even rows first. The line is cut only when it would go
// past byte 80; pixels of the last byte beyond the width are written as 0.
void PcxPicture::PutCga(int row) {
  const int b = BitsPerPixel();
  const int perByte = 8 / b;
  const int m = perByte == 8 ? 7 : 3;
  int rem = width & m;
  int n = (width + m) / perByte;
  const int start = x / (m + 1);
  if (start + n > kPlanarRowBytes) {
    n = kPlanarRowBytes - start;
    rem = 0;
  }
  if (n <= 0) return;
  if (rem) lineBuf[n - 1] &= uint8_t(0xFF << (8 - b * rem));
  auto& a = video::adapter();
  const uint32_t at = uint32_t(row & 1) * kCgaOddBank + uint32_t(row / 2) * kPlanarRowBytes +
                      uint32_t(start);
  for (int i = 0; i < n; ++i) a.WriteLinear(at + uint32_t(i), lineBuf[i]);
}

// EGA register value of a header colour: bits 2 1 0 the high bits of red, green, blue
// (intensities 0-3), bits 5 4 3 their low bits.
void PcxPicture::SetEgaPalette() {
  auto& regs = pictureColours().registers;
  for (int i = 0; i < 16; ++i) {
    const uint8_t* c = header + kColoursAt + 3 * i;
    const int r = c[0] >> 6, g = c[1] >> 6, b = c[2] >> 6;
    regs[i] = uint8_t((r >> 1) << 2 | (g >> 1) << 1 | (b >> 1) | (r & 1) << 5 | (g & 1) << 4 |
                      (b & 1) << 3);
  }
  regs[16] = 0;
  LoadRegisters();
}

void PcxPicture::SetVga16Palette() {
  auto& colours = pictureColours();
  for (int i = 0; i < 16; ++i) {
    for (int k = 0; k < 3; ++k) colours.colours[i][k] = header[kColoursAt + 3 * i + k] >> 2;
    colours.registers[i] = uint8_t(i);
  }
  colours.registers[16] = 0;
  LoadRegisters();
  LoadColourTable();
}

// The palette after the data, when its mark is there; the colours already loaded stay
// otherwise. The stream is left at the start of the picture data.
void PcxPicture::SetVga256Palette() {
  const int32_t markAt = stream->GetSize() - kTrailingPalette;
  if (markAt < kHeaderSize) return;  // too short to hold data and a palette
  uint8_t mark = 0;
  stream->Seek(markAt);
  stream->Read(&mark, 1);
  uint8_t bytes[256 * 3];
  const bool found = mark == kPaletteMark && stream->Ok();
  if (found) stream->Read(bytes, sizeof bytes);
  stream->Seek(kHeaderSize);
  if (!found || !stream->Ok()) return;
  auto& colours = pictureColours().colours;
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) colours[i][k] = bytes[3 * i + k] >> 2;
  LoadColourTable();
}

void ShowPcx(std::string_view fileName, int x, int y, int width, int height, int mode,
             bool setMode, bool useXms) {
  Owned<Stream> source;
  if (useXms) source = MakeOwned<XmsStream>(fileName);
  else source = MakeOwned<DosStream>(fileName, DosStream::kOpenRead);
  // Without room for the buffer the source goes at once, as the picture reports none.
  PcxPicture picture(source ? MakeOwned<BufStream>(std::move(source), kStreamBuffer) : nullptr);
  if (!picture.Ok()) {
    Report(picture);
    return;
  }
  if (mode == 0) picture.ChooseMode();
  else if (mode == -1) picture.mode = video::adapter().mode();
  else picture.mode = mode;
  if (picture.Ok() && setMode) video::adapter().SetMode(uint8_t(picture.mode));
  if (!picture.Ok()) {
    Report(picture);
    return;
  }
  picture.SetArea(x, y, width, height);
  picture.Draw();
  if (!picture.Ok()) Report(picture);
}

}  // namespace tk
