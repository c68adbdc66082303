// The graphics library: drawing on the adapter in the 16-colour modes, with a viewport
// that offsets and clips every operation. Coordinates of every drawing call are relative
// to the viewport's top-left corner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace graph {

// Drivers and modes, as the programs ask for them.
enum Driver : int { kDetect = 0, kCga = 1, kEga = 3, kVga = 9 };
enum GraphMode : int { kEgaHi = 1, kVgaHi = 2 };  // 640x350 and 640x480, 16 colours

// Result codes of Init.
enum Result : int {
  kOk = 0,
  kNoInitGraph = -1,
  kNotDetected = -2,
  kFileNotFound = -3,
  kInvalidDriver = -4,
  kInvalidMode = -10,
  kError = -11,
};

// Starts graphics: asks the host for a display (kNotDetected when it has none), sets the
// adapter mode (driver kEga: 10h; kVga: 12h; kDetect: kVga/kVgaHi) and resets the drawing
// state (full-screen viewport with clipping, colour 15, solid fill 15, solid thin lines,
// 8x8 font left/top, copy mode, current position 0,0). Driver and mode are updated to what
// was used. The path is where a driver file would be looked for; ours are built in.
int Init(int& driver, int& mode, std::string_view path);
void Close();                 // back to text mode
bool Active();
int MaxX();                   // width - 1
int MaxY();                   // height - 1

struct ViewPort {
  int x1, y1, x2, y2;
  bool clip;
};
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);  // screen coordinates
ViewPort GetViewPort();
void ClearViewPort();         // fills the viewport with colour 0, position to 0,0

void SetColor(int colour);    // drawing colour for lines, outlines and text
int GetColor();

enum FillPattern : int { kEmptyFill = 0, kSolidFill = 1 };
void SetFillStyle(int pattern, int colour);  // kEmptyFill fills with colour 0
void Bar(int x1, int y1, int x2, int y2);    // filled, no outline, corners in any order

enum LineStyle : int { kSolidLine = 0, kDottedLine = 1, kCenterLine = 2, kDashedLine = 3, kUserLine = 4 };
enum Thickness : int { kNormWidth = 1, kThickWidth = 3 };
struct LineSettings {
  int style;
  uint16_t pattern;
  int thickness;
};
// Style patterns: dotted CCCCh, center FC78h, dashed F8F8h, user = pattern (bit 15 first).
void SetLineStyle(int style, uint16_t pattern, int thickness);
LineSettings GetLineSettings();

enum WriteMode : int { kCopyPut = 0, kXorPut = 1 };
void SetWriteMode(int mode);  // applies to lines, rectangles, move/line-to
int GetWriteMode();

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);   // 0 outside the screen

// Both end points are drawn. A thick line is three pixels wide (the extra ones above and
// below for a flat line, left and right for a steep one).
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
void LineTo(int x, int y);    // draws from the current position and moves there
int GetX();
int GetY();

// Angles in degrees, counter-clockwise from 3 o'clock; circles are round in pixels.
void Arc(int x, int y, int startAngle, int endAngle, int radius);  // drawing colour
void Circle(int x, int y, int radius);
// Filled in the fill colour, outlined in the drawing colour; 0..360 gives a filled disc.
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);
void FillEllipse(int x, int y, int xRadius, int yRadius);

// Text in the built-in 8x8 font, bytes in code page 437, drawing colour, background kept.
enum HorizJustify : int { kLeftText = 0, kCenterText = 1, kRightText = 2 };
enum VertJustify : int { kBottomText = 0, kVertCenterText = 1, kTopText = 2 };
void SetTextJustify(int horiz, int vert);
// Only the 8x8 bitmap font exists; size 1..10 scales it, direction 0 is horizontal.
void SetTextStyle(int font, int direction, int size);
void OutTextXY(int x, int y, std::string_view text);
void OutText(std::string_view text);  // at the current position; left-justified moves it on
int TextWidth(std::string_view text);  // 8 * size * length
int TextHeight(std::string_view text); // 8 * size

// Images in the layout of the suite's image files: word W - 1, word H - 1 (little-endian),
// then for each row the four plane rows (planes 0, 1, 2, 3) of (W - 1) / 8 + 1 bytes each,
// bit 7 leftmost; then two bytes 0.
enum PutOp : int { kCopy = 0, kXor = 1, kOr = 2, kAnd = 3, kNot = 4 };
std::size_t ImageSize(int x1, int y1, int x2, int y2);
// Reads the rectangle (viewport-relative; parts outside the screen read as 0) into buf.
void GetImage(int x1, int y1, int x2, int y2, void* buf);
// Puts an image with its top-left corner at (x, y); clipped to the viewport when clipping
// is on, and always to the screen. kNot puts the inverted image.
void PutImage(int x, int y, const void* buf, int op);

}  // namespace graph
