// PCX pictures (ZSoft run-length format) written straight into video memory for the BIOS
// mode they were made for, with their palettes loaded into the adapter.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/system/memory.h"
#include "toolkit/system/text.h"

namespace tk {

class BufStream;

// The colour tables of the picture operations: toolkit-wide, kept from one picture to the
// next (a 16-colour picture loads all 256 colours, entries 16-255 as they were left).
struct PictureColours {
  uint8_t colours[256][3] = {};  // red, green, blue, 0..63 once loaded
  uint8_t registers[17] = {};    // the 16 palette registers and the border
  void Reset() { *this = PictureColours(); }
};
PictureColours& pictureColours();

// Reads one picture from a buffered stream and draws it. Lives for one ShowPcx call.
class PcxPicture {
 public:
  enum : uint16_t {
    kUnsupported = 200,   // mode not known, or planes and bits per pixel do not fit it
    kWrongMode = 201,     // the screen is not in the picture's mode
    kInvalid = 202,       // header or data not a PCX picture that can be read
    kStreamFailed = 203,  // the stream's own text tells why
    kNoMemory = 204,      // or no stream
  };
  static constexpr uint16_t kHeaderSize = 128;
  static constexpr uint16_t kLineBufSize = 4001;
  // A run can go 62 bytes past the line's end, so longer lines are refused (202).
  static constexpr uint16_t kMaxLineBytes = kLineBufSize - 62;

  // Init: takes the stream over and reads the header; x, y, width and height from it.
  explicit PcxPicture(Owned<BufStream> stream);
  ~PcxPicture();  // Done: destroys the stream chain, releases the header and the line
  PcxPicture(const PcxPicture&) = delete;
  PcxPicture& operator=(const PcxPicture&) = delete;

  // False once failed; a stream that has failed makes the status 203.
  bool Ok();
  Str ErrorText();
  // Non-negative x and y, and positive sizes, replace the header's.
  void SetArea(int x, int y, int w, int h);
  // The mode from planes and bits per pixel: 4/1 12h, 1/1 11h, 1/2 04h, 1/8 13h, else 200.
  void ChooseMode();
  // The mode must be known and fit the file (200), and be the screen's (201).
  bool CheckMode();
  // The first half of CheckMode: the mode is known and fits the file (else 200).
  bool FitsMode();
  // Palette, then the lines from row y down to the last of height or of the screen.
  void Draw();

  // Header fields.
  int Version() const;
  int BitsPerPixel() const;
  int Planes() const;
  int BytesPerLine() const;

  Owned<BufStream> stream;
  uint8_t* header = nullptr;   // kHeaderSize bytes
  int x = 0, y = 0;            // screen position of the first pixel
  int width = 0, height = 0;   // pixels per line, lines
  uint8_t* lineBuf = nullptr;  // kLineBufSize bytes: one decoded line
  int lineBytes = 0;           // planes x bytes per line
  int mode = 0;                // BIOS video mode drawn for
  uint16_t status = 0;

 private:
  void DecodeLine();
  void PutPlanar(int row);
  void PutLinear(int row);
  void PutCga(int row);
  void SetEgaPalette();
  void SetVga16Palette();
  void SetVga256Palette();
};

// Shows a PCX file. x, y: a negative value keeps the header's; width, height: 0 or negative
// keeps the header's (1 and 1 draw one pixel and install the palette). mode 0: chosen from
// the file, -1: the screen's current mode, else that mode; setMode switches the screen to
// it first; useXms reads the file from an extended-memory copy. A failure is written to
// standard output (UTF-8, one line for each line of the text) and ends the drawing.
void ShowPcx(std::string_view fileName, int x, int y, int width, int height, int mode,
             bool setMode, bool useXms);

}  // namespace tk
