/*
 * Turns an indexed image into the bytes of a PCX file in memory, then writes those bytes out. The
 * image encoders first have HeaderFor check the box and fill in the header, then lay out
 * uncompressed lines in a zeroed buffer and hand both to EncodePcx, which compresses them line by
 * line. An empty vector means refusal, and the Write functions test for it before they open the
 * file, so a refused picture leaves an existing file untouched.
 */
#include "tools/pictures/pcx_writer.h"

#include <algorithm>
#include <fstream>

#include "tools/pictures/bytes.h"

namespace pictures {
namespace {

using detail::PutWord;

// A count byte keeps its top two bits set and has six bits left for the count: C0h + 63 is FFh,
// the highest byte there is.
constexpr int kMaxRun = 63;
constexpr uint8_t kCountBase = 0xC0;
constexpr uint8_t kPaletteMark = 0x0C;

// The header for an image, or false when its box does not fit the header's words.
bool HeaderFor(const IndexedImage& image, PcxPlacement at, int planes, int bitsPerPixel,
               PcxHeader& header) {
  // The far corner is inclusive: 13 pixels from x = 40 end at 52.
  const long xMax = long(at.x) + image.width() - 1, yMax = long(at.y) + image.height() - 1;
  if (at.x < 0 || at.y < 0 || xMax > 0xFFFF || yMax > 0xFFFF) return false;
  const long bits = long(image.width()) * bitsPerPixel;
  long bytes = (bits + 7) / 8;
  // 17 pixels of 1 bit need 3 bytes and get 4; 7 pixels of 8 bits get 8. The size check comes
  // after this step, so 65535 pixels of 8 bits are refused although xMax would fit.
  bytes += bytes & 1;  // the format wants an even count
  if (bytes > 0xFFFF) return false;
  header.bitsPerPixel = uint8_t(bitsPerPixel);
  header.planes = uint8_t(planes);
  header.xMin = uint16_t(at.x);
  header.yMin = uint16_t(at.y);
  header.xMax = uint16_t(xMax);
  header.yMax = uint16_t(yMax);
  header.bytesPerLine = uint16_t(bytes);
  std::copy_n(image.palette.begin(), 16, header.colours.begin());
  return true;
}

}  // namespace

std::array<uint8_t, kPcxHeaderSize> EncodePcxHeader(const PcxHeader& h) {
  // Zero-filled, so byte 64 and bytes 70 to 127, which nothing below sets, go out as 0.
  std::array<uint8_t, kPcxHeaderSize> out{};
  out[0] = h.manufacturer;
  out[1] = h.version;
  out[2] = h.encoding;
  out[3] = h.bitsPerPixel;
  PutWord(&out[4], h.xMin);
  PutWord(&out[6], h.yMin);
  PutWord(&out[8], h.xMax);
  PutWord(&out[10], h.yMax);
  PutWord(&out[12], h.hDpi);
  PutWord(&out[14], h.vDpi);
  for (int i = 0; i < 16; ++i) {
    out[16 + 3 * i] = h.colours[i].r;
    out[17 + 3 * i] = h.colours[i].g;
    out[18 + 3 * i] = h.colours[i].b;
  }
  out[65] = h.planes;
  PutWord(&out[66], h.bytesPerLine);
  PutWord(&out[68], h.paletteInfo);
  return out;
}

void AppendRunLength(std::span<const uint8_t> line, std::vector<uint8_t>& out) {
  // The body moves i on by the run just coded, which is at least 1, so the loop ends; an empty
  // line adds nothing.
  for (std::size_t i = 0; i < line.size();) {
    const uint8_t v = line[i];
    std::size_t run = 1;
    while (i + run < line.size() && line[i + run] == v && run < kMaxRun) ++run;
    // A lone C0h has to become C1h C0h, or a reader would take it for a count. A lone 05h stays a
    // single byte.
    if (run > 1 || v >= kCountBase) out.push_back(uint8_t(kCountBase + run));
    out.push_back(v);
    i += run;
  }
}

std::vector<uint8_t> EncodePcx(const PcxHeader& header, std::span<const uint8_t> lines,
                               const Palette* trailingPalette) {
  const auto head = EncodePcxHeader(header);
  std::vector<uint8_t> out(head.begin(), head.end());
  const std::size_t lineBytes = std::size_t(header.planes) * header.bytesPerLine;
  // Signed, so a yMax below yMin gives a count of zero or less and no picture data.
  const long count = long(header.yMax) - header.yMin + 1;
  for (long y = 0; y < count && lineBytes > 0; ++y) {
    const std::size_t from = std::size_t(y) * lineBytes;
    // The data stops after the last whole line that `lines` holds, which keeps subspan within its
    // bounds.
    if (from + lineBytes > lines.size()) break;
    AppendRunLength(lines.subspan(from, lineBytes), out);
  }
  if (trailingPalette) {
    out.push_back(kPaletteMark);
    for (const Rgb& c : *trailingPalette) {
      out.push_back(c.r);
      out.push_back(c.g);
      out.push_back(c.b);
    }
  }
  return out;
}

std::vector<uint8_t> EncodePcx16(const IndexedImage& image, PcxPlacement at) {
  PcxHeader header;
  if (!HeaderFor(image, at, 4, 1, header)) return {};
  const std::size_t bpl = header.bytesPerLine;
  std::vector<uint8_t> lines(bpl * 4 * image.height(), 0);
  for (int y = 0; y < image.height(); ++y)
    for (int p = 0; p < 4; ++p)
      detail::PackPlaneRow(image, y, p, &lines[(std::size_t(y) * 4 + p) * bpl]);
  return EncodePcx(header, lines);
}

std::vector<uint8_t> EncodePcx256(const IndexedImage& image, PcxPlacement at) {
  PcxHeader header;
  if (!HeaderFor(image, at, 1, 8, header)) return {};
  const std::size_t bpl = header.bytesPerLine;
  // For an odd width the last byte of the line is not copied over and stays 0.
  std::vector<uint8_t> lines(bpl * image.height(), 0);
  for (int y = 0; y < image.height(); ++y)
    std::copy_n(image.pixels().begin() + std::ptrdiff_t(y) * image.width(), image.width(),
                lines.begin() + std::ptrdiff_t(y * bpl));
  return EncodePcx(header, lines, &image.palette);
}

std::vector<uint8_t> EncodePcxPacked(const IndexedImage& image, int bitsPerPixel,
                                     PcxPlacement at) {
  if (bitsPerPixel != 1 && bitsPerPixel != 2) return {};
  PcxHeader header;
  if (!HeaderFor(image, at, 1, bitsPerPixel, header)) return {};
  const std::size_t bpl = header.bytesPerLine;
  const int perByte = 8 / bitsPerPixel;
  // Higher index bits are dropped: at 2 bits a pixel, index 6 is stored as 2.
  const uint8_t valueMask = uint8_t((1 << bitsPerPixel) - 1);
  std::vector<uint8_t> lines(bpl * image.height(), 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // At 2 bits a pixel, x = 0, 1, 2, 3 give shifts 6, 4, 2, 0, and x = 4 starts the next byte
      // at 6 again. The OR below relies on the buffer starting at zero.
      const int shift = 8 - bitsPerPixel * (x % perByte + 1);
      lines[y * bpl + x / perByte] |= uint8_t((image.At(x, y) & valueMask) << shift);
    }
  return EncodePcx(header, lines);
}

bool SaveBytes(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes the buffered bytes, so a late write error, such as a full disk, still shows in
  // the stream state returned below.
  file.close();
  return bool(file);
}

bool WritePcx16(const std::string& path, const IndexedImage& image, PcxPlacement at) {
  const auto bytes = EncodePcx16(image, at);
  return !bytes.empty() && SaveBytes(path, bytes);
}

bool WritePcx256(const std::string& path, const IndexedImage& image, PcxPlacement at) {
  const auto bytes = EncodePcx256(image, at);
  return !bytes.empty() && SaveBytes(path, bytes);
}

}  // namespace pictures
