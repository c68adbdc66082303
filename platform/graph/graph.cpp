/*
 * Keeps the drawing state and offers the basic operations: start and stop, viewport, colours, bars
 * and single pixels. Init must succeed before anything is drawn, since it opens the display, sets
 * the adapter mode and resets the state. Drawing calls then turn viewport coordinates into screen
 * ones, draw through a Canvas limited to a clip rectangle and call Touch on the adapter. While
 * graphics are inactive the screen rectangle is empty, which also empties every clip made from it.
 */
#include "platform/graph/graph.h"

#include <algorithm>
#include <cstring>

#include "platform/graph/state.h"
#include "platform/host/host.h"
#include "platform/video/adapter.h"

namespace graph {
namespace detail {

// One state shared by the whole library, built on first use and so independent of the order in
// which globals are set up.
State& state() {
  static State s;
  return s;
}

Rect ScreenRect() {
  const auto& a = video::adapter();
  if (!state().active) return {0, 0, -1, -1};
  return {0, 0, a.width() - 1L, a.height() - 1L};
}

// With clipping on, a viewport from 10 to 700 on a 640-pixel screen gives 10 to 639. One wholly
// off the screen gives an empty rectangle, with its end below its start.
Rect ClipRect() {
  Rect r = ScreenRect();
  const ViewPort& v = state().viewPort;
  if (v.clip) {
    r.x1 = std::max<long>(r.x1, v.x1);
    r.y1 = std::max<long>(r.y1, v.y1);
    r.x2 = std::min<long>(r.x2, v.x2);
    r.y2 = std::min<long>(r.y2, v.y2);
  }
  return r;
}

uint8_t FillColour() {
  return state().fillPattern == kEmptyFill ? 0 : uint8_t(state().fillColour);
}

namespace {

// The adapter mode for a driver and mode, or 0 when there is none.
uint8_t AdapterMode(int driver, int mode) {
  switch (driver) {
    case kEga: return mode == kEgaHi ? video::kEga : 0;
    case kVga: return mode == kVgaHi ? video::kVga : mode == kEgaHi ? video::kEga : 0;
    case kCga: return mode >= 0 && mode <= 3 ? video::kCga320 : mode == 4 ? video::kCga640 : 0;
    default: return 0;
  }
}

// Rows are cut to the clip before the loop, so a huge rectangle costs only its visible rows;
// columns go to Span uncut.
void FillRect(const Rect& clip, long x1, long y1, long x2, long y2, uint8_t colour) {
  const Canvas canvas(clip);
  y1 = std::max(y1, clip.y1);
  y2 = std::min(y2, clip.y2);
  for (long y = y1; y <= y2; ++y) canvas.Span(x1, x2, y, colour);
  video::adapter().Touch();
}

}  // namespace
}  // namespace detail

using namespace detail;

int Init(int& driver, int& mode, std::string_view /*path*/) {
  // Work on copies, so that a failed call leaves the caller's values alone.
  int d = driver, m = mode;
  if (d == kDetect) {
    d = kVga;
    m = kVgaHi;
  }
  if (d != kEga && d != kVga && d != kCga) return kInvalidDriver;
  uint8_t adapterMode = AdapterMode(d, m);
  if (adapterMode == 0) return kInvalidMode;
  State& s = state();
  // A second Init while active keeps the open display and only changes the mode. The checks above
  // come first, so bad arguments open nothing.
  if (!s.active && !host::current().OpenDisplay()) return kNotDetected;
  video::adapter().SetMode(adapterMode);
  s = State{};
  s.active = true;
  // MaxX and MaxY read the adapter, so the mode has to be set by now.
  s.viewPort = {0, 0, MaxX(), MaxY(), true};
  SetColor(15);
  SetFillStyle(kSolidFill, 15);
  driver = d;
  mode = m;
  return kOk;
}

void Close() {
  State& s = state();
  if (!s.active) return;
  s.active = false;
  host::current().CloseDisplay();
  video::adapter().SetMode(video::kText);
}

bool Active() { return state().active; }
int MaxX() { return video::adapter().width() - 1; }
int MaxY() { return video::adapter().height() - 1; }

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  State& s = state();
  s.viewPort = {x1, y1, x2, y2, clip};
  s.x = s.y = 0;
}

ViewPort GetViewPort() { return state().viewPort; }

void ClearViewPort() {
  State& s = state();
  const ViewPort& v = s.viewPort;
  Rect screen = ScreenRect();
  // The viewport is already in screen coordinates, so no offset is added.
  FillRect(screen, v.x1, v.y1, v.x2, v.y2, 0);
  s.x = s.y = 0;
}

void SetColor(int colour) { state().colour = colour & ColourMask(); }
int GetColor() { return state().colour; }

void SetFillStyle(int pattern, int colour) {
  state().fillPattern = pattern;
  state().fillColour = colour & ColourMask();
}

void Bar(int x1, int y1, int x2, int y2) {
  if (!Active()) return;
  // Corners are sorted first because the fill only runs upwards: (50, 40) to (10, 20) fills
  // columns 10 to 50, rows 20 to 40.
  long l = ScreenX(std::min(x1, x2)), r = ScreenX(std::max(x1, x2));
  long t = ScreenY(std::min(y1, y2)), b = ScreenY(std::max(y1, y2));
  FillRect(ClipRect(), l, t, r, b, FillColour());
}

void SetLineStyle(int style, uint16_t pattern, int thickness) {
  if (style < kSolidLine || style > kUserLine) return;
  if (thickness != kNormWidth && thickness != kThickWidth) return;
  state().line = {style, pattern, thickness};
}

LineSettings GetLineSettings() { return state().line; }

void SetWriteMode(int mode) {
  if (mode == kCopyPut || mode == kXorPut) state().writeMode = mode;
}
int GetWriteMode() { return state().writeMode; }

void PutPixel(int x, int y, int colour) {
  if (!Active()) return;
  // The last argument asks for a plain copy, so XOR write mode has no effect on single pixels.
  Canvas(ClipRect()).Plot(ScreenX(x), ScreenY(y), uint8_t(colour & ColourMask()), false);
  video::adapter().Touch();
}

int GetPixel(int x, int y) {
  long sx = ScreenX(x), sy = ScreenY(y);
  // Tests the screen, not the clip, so pixels outside a clipping viewport can still be read.
  if (!ScreenRect().Contains(sx, sy)) return 0;
  return video::adapter().Pixel(int(sx), int(sy));
}

}  // namespace graph
