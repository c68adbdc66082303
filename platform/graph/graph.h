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
// adapter mode (driver kEga: 10h; kVga: 12h, or 10h with mode kEgaHi; kDetect:
// kVga/kVgaHi; kCga: 04h for modes 0..3, 06h for mode 4) and resets the drawing state
// (full-screen viewport with clipping, colour 15, solid fill 15, solid thin lines, 8x8 font
// left/top, copy mode, current position 0,0). Driver and mode are updated to what was
// used, and left alone on failure (kInvalidDriver, kInvalidMode). The path is where a
// driver file would be looked for; ours are built in. While graphics are not active every
// drawing operation does nothing.
int Init(int& driver, int& mode, std::string_view path);
void Close();                 // back to text mode
bool Active();
int MaxX();                   // width - 1
int MaxY();                   // height - 1

struct ViewPort {
  int x1, y1, x2, y2;
  bool clip;
};
// Screen coordinates; moves the current position to 0,0. Any rectangle is taken: one that
// reaches off the screen is clipped by the screen's edges, an empty one draws nothing.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
ViewPort GetViewPort();
void ClearViewPort();         // fills the viewport with colour 0, position to 0,0

void SetColor(int colour);    // drawing colour for lines, outlines and text (mode's bits kept)
int GetColor();

enum FillPattern : int { kEmptyFill = 0, kSolidFill = 1 };
void SetFillStyle(int pattern, int colour);  // kEmptyFill fills with colour 0, others solid
void Bar(int x1, int y1, int x2, int y2);    // filled, no outline, corners in any order

enum LineStyle : int { kSolidLine = 0, kDottedLine = 1, kCenterLine = 2, kDashedLine = 3, kUserLine = 4 };
enum Thickness : int { kNormWidth = 1, kThickWidth = 3 };
struct LineSettings {
  int style;
  uint16_t pattern;
  int thickness;
};
// Style patterns: dotted CCCCh, center FC78h, dashed F8F8h, user = pattern (bit 15 first,
// started again at the first end of every line). An unknown style or a thickness other
// than 1 and 3 leaves the settings as they were.
void SetLineStyle(int style, uint16_t pattern, int thickness);
LineSettings GetLineSettings();

enum WriteMode : int { kCopyPut = 0, kXorPut = 1 };
// Applies to lines, rectangles, move/line-to. In XOR mode a rectangle flips each of its
// pixels once, corners included, so drawing it twice gives the screen back.
void SetWriteMode(int mode);
int GetWriteMode();

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);   // 0 outside the screen

// Both end points are drawn. A thick line is three pixels wide (the extra ones above and
// below for a flat line, left and right for a steep one).
void Line(int x1, int y1, int x2, int y2);
// Whether a solid line of that thickness from (x1, y1) to (x2, y2) covers the pixel (x, y):
// the pixels Line draws, ends included, all in the same coordinates and whatever the
// viewport. For hit tests on what the user sees.
bool LineCovers(int x1, int y1, int x2, int y2, int thickness, int x, int y);
void Rectangle(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
void LineTo(int x, int y);    // draws from the current position and moves there
int GetX();
int GetY();

// Angles in degrees, counter-clockwise from 3 o'clock; an end below the start goes round
// through 0, a difference of 360 or more is the whole circle. Circles are round in pixels
// and always drawn in copy mode; thick lines widen their outline. Radii above 32767 are
// taken as 32767.
void Arc(int x, int y, int startAngle, int endAngle, int radius);  // drawing colour
void Circle(int x, int y, int radius);
// Filled in the fill colour, outlined in the drawing colour; 0..360 gives a filled disc.
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);
void FillEllipse(int x, int y, int xRadius, int yRadius);

// Text in the built-in 8x8 font, bytes in code page 437, drawing colour, background kept,
// clipped pixel by pixel. Justification places the text's box (TextWidth x TextHeight)
// with its left edge, middle or right edge at x (left = x - width / 2 when centred, x -
// width when right-justified) and its top, middle or bottom likewise at y.
enum HorizJustify : int { kLeftText = 0, kCenterText = 1, kRightText = 2 };
enum VertJustify : int { kBottomText = 0, kVertCenterText = 1, kTopText = 2 };
void SetTextJustify(int horiz, int vert);
// Only the 8x8 bitmap font exists; size 1..10 scales it, direction 0 is horizontal and 1
// reads upwards (each glyph turned a quarter left).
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
