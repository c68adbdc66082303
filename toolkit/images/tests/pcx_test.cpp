#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/text/cp437.h"
#include "platform/video/adapter.h"
#include "toolkit/images/pcx_picture.h"
#include "toolkit/images/tests/fixtures.h"
#include "toolkit/storage/buf_stream.h"
#include "toolkit/storage/dos_stream.h"
#include "tools/pictures/pcx_writer.h"

namespace tk {
namespace {

using namespace testing_support;
using graph::testing_support::Frame;
using graph::testing_support::FillWithNoise;
using pictures::IndexedImage;
using pictures::PcxHeader;

constexpr char kUnsupported[] =
    "Format de fichier PCX non reconnu\nModes CGA, EGA, VGA ou MCGA seuls acceptés.\n";
constexpr char kInvalid[] = "Fichier PCX non valide.\n";

// The header of a picture with w x h pixels at (0, 0) whose lines are made by hand.
PcxHeader HeaderFor(int w, int h, int planes, int bits, int bytesPerLine) {
  PcxHeader header;
  header.xMax = uint16_t(w - 1);
  header.yMax = uint16_t(h - 1);
  header.planes = uint8_t(planes);
  header.bitsPerPixel = uint8_t(bits);
  header.bytesPerLine = uint16_t(bytesPerLine);
  return header;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Colour of pixel x of a decoded planar line (planes of bpl bytes).
int PlanarColour(const Bytes& line, int bpl, int planes, int x) {
  int c = 0;
  for (int p = 0; p < planes; ++p)
    if (line[p * bpl + x / 8] & (0x80 >> (x % 8))) c |= 1 << p;
  return c;
}

// A 16-colour file of the image whose lines have every bit past the width set, so that
// what shows of the last byte beyond the width tells whether it was masked.
Bytes Pcx16WithSetPadding(const IndexedImage& image, int bpl) {
  Bytes lines(std::size_t(bpl) * 4 * image.height(), 0);
  for (int y = 0; y < image.height(); ++y)
    for (int p = 0; p < 4; ++p)
      for (int x = 0; x < bpl * 8; ++x) {
        const bool set = x >= image.width() || (image.At(x, y) >> p & 1);
        if (set) lines[(std::size_t(y) * 4 + p) * bpl + x / 8] |= uint8_t(0x80 >> (x % 8));
      }
  return pictures::EncodePcx(HeaderFor(image.width(), image.height(), 4, 1, bpl), lines);
}

// The same for one plane of 1 or 2 bits a pixel.
Bytes PackedWithSetPadding(const IndexedImage& image, int bits, int bpl) {
  Bytes lines(std::size_t(bpl) * image.height(), 0);
  const int perByte = 8 / bits, ones = (1 << bits) - 1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < bpl * perByte; ++x) {
      const int v = x < image.width() ? image.At(x, y) & ones : ones;
      lines[std::size_t(y) * bpl + x / perByte] |= uint8_t(v << (8 - bits * (x % perByte + 1)));
    }
  return pictures::EncodePcx(HeaderFor(image.width(), image.height(), 1, bits, bpl), lines);
}

class Pcx : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    pictureColours().Reset();
  }

  // Runs ShowPcx and answers what it wrote on standard output.
  std::string Show(const std::string& path, int x = -1, int y = -1, int w = 0, int h = 0,
                   int mode = 0, bool setMode = false, bool useXms = false) {
    ::testing::internal::CaptureStdout();
    ShowPcx(path, x, y, w, h, mode, setMode, useXms);
    return ::testing::internal::GetCapturedStdout();
  }

  void ExpectDefaultColours(const char* what) {
    const auto& a = video::adapter();
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(a.PaletteRegister(i), video::DefaultPaletteRegister(a.mode(), i)) << what << " register " << i;
    for (int i = 0; i < 256; ++i)
      EXPECT_EQ(a.Dac(i), video::DefaultDac(a.mode(), i)) << what << " colour " << i;
  }
};

// A 16-colour palette unlike the standard one.
IndexedImage WithOwnColours(IndexedImage image) {
  for (int i = 0; i < 16; ++i)
    image.palette[i] = {uint8_t(i * 16 + 3), uint8_t(255 - i * 12), uint8_t(i * 5 + 100)};
  return image;
}

TEST_F(Pcx, OnePixelOfASixteenColourPictureInstallsItsPalette) {
  const IndexedImage image = WithOwnColours(Pattern(40, 30, 11));
  const std::string path = File("palette.pcx", pictures::EncodePcx16(image, {100, 50}));
  video::adapter().SetDac(200, {1, 2, 3});  // entries 16-255 come from the colour table
  EXPECT_EQ(Show(path, 0, 0, 1, 1), "");
  // The first byte's other seven pixels are written as 0: on a black screen one pixel shows.
  EXPECT_TRUE(FrameIs([&](int x, int y) { return x == 0 && y == 0 ? image.At(0, 0) : 0; }));
  const auto& a = video::adapter();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(a.PaletteRegister(i), i);
    const pictures::Rgb c = image.palette[i];
    EXPECT_EQ(a.Dac(i), (video::Rgb6{uint8_t(c.r >> 2), uint8_t(c.g >> 2), uint8_t(c.b >> 2)})) << i;
  }
  EXPECT_EQ(a.Dac(200), video::Rgb6{});
}

TEST_F(Pcx, VersionsBefore5LeaveTheColoursAlone) {
  const Bytes file = pictures::EncodePcx16(WithOwnColours(Pattern(16, 4)));
  Bytes v3 = file;
  v3[1] = 3;
  EXPECT_EQ(Show(File("v3.pcx", v3)), "");
  ExpectDefaultColours("version 3");
  EXPECT_EQ(graph::GetPixel(1, 0), Pattern(16, 4).At(1, 0));
}

TEST_F(Pcx, SixHundredFortyWideAtColumn0IsCopiedWhole) {
  FillWithNoise(3);
  const std::vector<uint8_t> before = Frame();
  const IndexedImage image = Pattern(640, 12, 5);
  EXPECT_EQ(Show(File("wide.pcx", pictures::EncodePcx16(image, {0, 200}))), "");
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    return y >= 200 && y < 212 ? int(image.At(x, y - 200)) : int(before[y * 640 + x]);
  }));
}

TEST_F(Pcx, HundredWideAtColumn13StartsAtColumn8AndClearsTheRestOfItsLastByte) {
  graph::SetFillStyle(graph::kSolidFill, 9);
  graph::Bar(0, 0, 639, 479);
  const IndexedImage image = Pattern(100, 5, 1);
  EXPECT_EQ(Show(File("hundred.pcx", Pcx16WithSetPadding(image, 14)), 13, 20), "");
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    if (y < 20 || y > 24 || x < 8 || x > 111) return 9;
    return x < 108 ? int(image.At(x - 8, y - 20)) : 0;  // pixels 101-104 of the last byte
  }));
}

TEST_F(Pcx, AreaArgumentsAndHeaderDefaults) {
  const IndexedImage image = Pattern(64, 20, 2);
  const std::string path = File("area.pcx", pictures::EncodePcx16(image, {200, 100}));
  struct Case { int x, y, w, h; int left, top, cols, rows; };
  const Case cases[] = {
      {-1, -1, 0, 0, 200, 100, 64, 20},   // the header's box
      {16, -5, -3, 7, 16, 100, 64, 7},    // x from the call, y and width from the header
      {-1, 0, 24, 0, 200, 0, 24, 20},     // 24 pixels: three whole bytes
  };
  for (const Case& c : cases) {
    graph::ClearViewPort();
    EXPECT_EQ(Show(path, c.x, c.y, c.w, c.h), "") << c.x << "," << c.y;
    EXPECT_TRUE(FrameIs([&](int x, int y) {
      const int ix = x - c.left, iy = y - c.top;
      return ix >= 0 && iy >= 0 && ix < c.cols && iy < c.rows ? int(image.At(ix, iy)) : 0;
    })) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST_F(Pcx, TheRightEdgeCutsAtByte80WithoutMask) {
  const std::string path = File("edge.pcx", Pcx16WithSetPadding(IndexedImage(12, 1, 15), 2));
  struct Case { int x; int first, last; };  // columns left at 15
  const Case cases[] = {
      {616, 616, 627},  // bytes 77 and 78: the last one is masked
      {624, 624, 639},  // bytes 78 and 79 reach byte 80: cut, not masked
      {632, 632, 639},  // byte 79 only
      {640, 1, 0},      // starts beyond the screen: nothing
  };
  for (const Case& c : cases) {
    graph::SetFillStyle(graph::kSolidFill, 6);
    graph::Bar(0, 0, 639, 479);
    EXPECT_EQ(Show(path, c.x, 0), "") << "x " << c.x;
    EXPECT_TRUE(FrameIs([&](int x, int y) {
      if (y != 0 || x < c.x / 8 * 8 || x >= c.x / 8 * 8 + 16) return 6;
      return x >= c.first && x <= c.last ? 15 : 0;
    })) << "x " << c.x;
  }
}

TEST_F(Pcx, Height500StopsAtRow479WithoutReadingFurther) {
  // 500 lines in the header, data for the first 480 only: the rest is never read.
  const IndexedImage drawn = Pattern(32, 480, 4);
  const Bytes head = pictures::EncodePcx16(Pattern(32, 500, 4));
  const Bytes data = pictures::EncodePcx16(drawn);
  Bytes file(head.begin(), head.begin() + 128);
  file.insert(file.end(), data.begin() + 128, data.end());
  EXPECT_EQ(Show(File("tall.pcx", file)), "");
  EXPECT_TRUE(FrameIs([&](int x, int y) { return x < 32 ? int(drawn.At(x, y)) : 0; }));
  // Given as the height of a shorter picture, it stops at the screen's last row too.
  graph::ClearViewPort();
  EXPECT_EQ(Show(File("short.pcx", data), 0, 100, 0, 500), "");
  EXPECT_TRUE(FrameIs([&](int x, int y) { return x < 32 && y >= 100 ? int(drawn.At(x, y - 100)) : 0; }));
}

TEST_F(Pcx, AFileThatDoesNotFitAnyModeIsRefusedWithItsTwoLineText) {
  // Four planes of two bits: no mode has them.
  const Bytes file = pictures::EncodePcx(HeaderFor(8, 2, 4, 2, 2), Bytes(16, 0x55));
  FillWithNoise(9);
  const std::vector<uint8_t> before = Frame();
  EXPECT_EQ(Show(File("odd.pcx", file), 0, 0, 0, 0, 0), kUnsupported);
  EXPECT_EQ(Frame(), before);
  ExpectDefaultColours("refused");
  // Named modes are checked against the file as well, and unknown modes refused.
  const std::string vga = File("vga.pcx", pictures::EncodePcx16(WithOwnColours(Pattern(8, 2))));
  for (int mode : {int(video::kMono480), int(video::kMcga), int(video::kCga320), 3, 0x112})
    EXPECT_EQ(Show(vga, 0, 0, 0, 0, mode), kUnsupported) << "mode " << mode;
  EXPECT_EQ(Frame(), before);
  ExpectDefaultColours("named modes");
}

TEST_F(Pcx, AScreenInAnotherModeIsRefusedBeforeAnythingChanges) {
  const std::string path = File("vga.pcx", pictures::EncodePcx16(WithOwnColours(Pattern(8, 2))));
  video::adapter().SetMode(video::kEga);
  FillWithNoise(2);
  const std::vector<uint8_t> before = Frame();
  EXPECT_EQ(Show(path), "Le mode vidéo utilisé ne convient pas.\n");
  EXPECT_EQ(Frame(), before);
  ExpectDefaultColours("wrong mode");
  // Mode -1 takes the screen's mode: the 4-plane file then draws in 10h.
  EXPECT_EQ(Show(path, 0, 0, 0, 0, -1), "");
  EXPECT_EQ(video::adapter().Pixel(3, 1), Pattern(8, 2).At(3, 1));
}

TEST_F(Pcx, SetModeSwitchesTheScreenFirst) {
  const IndexedImage image = Pattern(24, 3);
  const std::string path = File("m.pcx", pictures::EncodePcx16(image, {8, 8}));
  video::adapter().SetMode(video::kText);
  EXPECT_EQ(Show(path, -1, -1, 0, 0, 0, true), "");
  EXPECT_EQ(video::adapter().mode(), video::kVga);
  EXPECT_EQ(video::adapter().Pixel(9, 10), image.At(1, 2));
  EXPECT_EQ(Show(path, -1, -1, 0, 0, video::kEga, true), "");
  EXPECT_EQ(video::adapter().mode(), video::kEga);
  EXPECT_EQ(video::adapter().Pixel(9, 10), image.At(1, 2));
}

TEST_F(Pcx, ExtendedMemoryCopyDrawsTheSame) {
  const IndexedImage image = Pattern(56, 9, 7);
  const std::string path = File("x.pcx", pictures::EncodePcx16(image, {40, 60}));
  EXPECT_EQ(Show(path, -1, -1, 0, 0, 0, false, true), "");
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    return image.Contains(x - 40, y - 60) ? int(image.At(x - 40, y - 60)) : 0;
  }));
  // The extended-memory stream's text names no DOS error.
  EXPECT_EQ(Show(Path("none.pcx"), -1, -1, 0, 0, 0, false, true), "Erreur à l'initialisation. \n");
}

TEST_F(Pcx, RunLengthCodes) {
  // Mode 13h shows the decoded bytes as they are; lines of 4 bytes, 2 lines.
  struct Case { const char* what; Bytes data; Bytes pixels; };
  const Case cases[] = {
      {"C0h then 05h gives one 05h", {0xC0, 0x05, 1, 2, 3, 4, 5, 6, 7}, {5, 1, 2, 3, 4, 5, 6, 7}},
      {"a run", {0xC3, 9, 8, 0xC4, 6}, {9, 9, 9, 8, 6, 6, 6, 6}},
      {"a byte of C0h or more", {0xC1, 0xC5, 0xC1, 0xFF, 0xC2, 0xC0, 1, 2, 3, 4}, {0xC5, 0xFF, 0xC0, 0xC0, 1, 2, 3, 4}},
      {"a run past the line's end does not carry over", {0xFF, 7, 1, 2, 3, 4}, {7, 7, 7, 7, 1, 2, 3, 4}},
      {"counts of 0 in a row", {0xC0, 0xC0, 0xC0, 0xC2, 3, 0xC2, 4, 5, 6, 7, 8}, {3, 3, 4, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    video::adapter().SetMode(video::kMcga);
    const auto head = pictures::EncodePcxHeader(HeaderFor(4, 2, 1, 8, 4));
    Bytes file = Concat(Bytes(head.begin(), head.end()), c.data);
    EXPECT_EQ(Show(File("rle.pcx", file), 10, 3), "") << c.what;
    const auto& a = video::adapter();
    Bytes got;
    for (int y = 3; y < 5; ++y)
      for (int x = 10; x < 14; ++x) got.push_back(a.Pixel(x, y));
    EXPECT_EQ(got, c.pixels) << c.what;
  }
}

TEST_F(Pcx, LinesCrossingTheBufferAreReloadedInTheMiddle) {
  // Every byte needs its count byte, or some do, so that encoded lines are longer than
  // decoded ones and count bytes fall at the end of the loaded bytes.
  struct Case { const char* what; std::function<uint8_t(int, int)> byte; };
  uint32_t seed = 12345;
  const Case cases[] = {
      {"all coded", [](int i, int row) { return uint8_t(0xC0 | ((i * 7 + row) & 0x3F)); }},
      {"mixed", [&seed](int, int) { seed = seed * 1103515245u + 12345u; return uint8_t(seed >> 23); }},
  };
  constexpr int kBpl = 80, kRows = 480;
  for (const Case& c : cases) {
    Bytes lines(std::size_t(kBpl) * 4 * kRows);
    for (int row = 0; row < kRows; ++row)
      for (int i = 0; i < 4 * kBpl; ++i) lines[std::size_t(row) * 4 * kBpl + i] = c.byte(i, row);
    const Bytes file = pictures::EncodePcx(HeaderFor(640, kRows, 4, 1, kBpl), lines);
    std::vector<uint8_t> expected(640 * kRows);
    for (int y = 0; y < kRows; ++y) {
      const Bytes line(lines.begin() + std::ptrdiff_t(y) * 4 * kBpl,
                       lines.begin() + std::ptrdiff_t(y + 1) * 4 * kBpl);
      for (int x = 0; x < 640; ++x) expected[y * 640 + x] = uint8_t(PlanarColour(line, kBpl, 4, x));
    }
    ASSERT_GT(file.size(), 5u * 16384) << c.what;
    // Through ShowPcx's 16384-byte buffer, and through buffers hardly larger than the header.
    const std::string path = File("big.pcx", file);
    for (uint16_t bufSize : {uint16_t(0), uint16_t(128), uint16_t(129), uint16_t(131), uint16_t(200)}) {
      graph::ClearViewPort();
      if (bufSize == 0) {
        EXPECT_EQ(Show(path), "") << c.what;
      } else {
        PcxPicture picture(MakeOwned<BufStream>(MakeOwned<DosStream>(path, DosStream::kOpenRead), bufSize));
        picture.mode = video::kVga;
        picture.Draw();
        EXPECT_TRUE(picture.Ok()) << c.what << " buffer " << bufSize;
      }
      EXPECT_TRUE(FrameIs([&](int x, int y) { return expected[y * 640 + x]; }))
          << c.what << " buffer " << bufSize;
    }
  }
}

TEST_F(Pcx, AMissingFilePrintsTheStreamTexts) {
  FillWithNoise(4);
  const std::vector<uint8_t> before = Frame();
  EXPECT_EQ(Show(Path("absent.pcx")), "Erreur à l'initialisation. Fichier non trouvé.\n");
  EXPECT_EQ(Frame(), before);
  ExpectDefaultColours("missing");
}

TEST_F(Pcx, DamagedFilesFailWithTheirStatus) {
  const IndexedImage image = WithOwnColours(Pattern(48, 6, 3));
  const Bytes good = pictures::EncodePcx16(image);
  auto with = [&](std::size_t at, uint8_t v) { Bytes b = good; b[at] = v; return b; };
  auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + std::ptrdiff_t(n)); };
  // Three whole lines and a few bytes of the fourth (the first rows are the same).
  const Bytes threeLines = pictures::EncodePcx16(WithOwnColours(Pattern(48, 3, 3)));
  Bytes inFourth = Concat(cut(128), Bytes(threeLines.begin() + 128, threeLines.end()));
  inFourth.insert(inFourth.end(), good.begin() + std::ptrdiff_t(threeLines.size()),
                  good.begin() + std::ptrdiff_t(threeLines.size() + 5));
  Bytes huge = good;
  huge[66] = 0xFF;  // 4095 bytes a plane: more than the line buffer
  huge[67] = 0x0F;
  struct Case { const char* what; Bytes file; int rowsDrawn; bool colours; };
  const Case cases[] = {
      {"empty file", {}, 0, false},
      {"half a header", cut(64), 0, false},
      {"header without data", cut(128), 0, true},
      {"cut in the fourth line", inFourth, 3, true},
      {"cut after a count byte", Concat(cut(128), {0xC5}), 0, true},
      {"not a PCX maker", with(0, 0x0B), 0, false},
      {"not run-length", with(2, 0), 0, false},
      {"no planes", with(65, 0), 0, false},
      {"Xmax below Xmin", with(4, 200), 0, false},
      {"a line longer than the line buffer", huge, 0, false},
  };
  for (const Case& c : cases) {
    pictureColours().Reset();
    video::adapter().SetMode(video::kVga);
    EXPECT_EQ(Show(File("bad.pcx", c.file)), kInvalid) << c.what;
    // The lines drawn before the damage stay; the palette comes before the lines.
    EXPECT_TRUE(FrameIs([&](int x, int y) { return y < c.rowsDrawn && x < 48 ? int(image.At(x, y)) : 0; }))
        << c.what;
    EXPECT_EQ(video::adapter().PaletteRegister(6), c.colours ? 6 : video::DefaultPaletteRegister(6)) << c.what;
  }
}

TEST_F(Pcx, TheLongestLineIsTheLineBufferLessOneRun) {
  video::adapter().SetMode(video::kMono480);
  struct Case { int bytes; std::string out; };
  const Case cases[] = {{PcxPicture::kMaxLineBytes, ""}, {PcxPicture::kMaxLineBytes + 1, kInvalid}};
  for (const Case& c : cases) {
    // The line ends with a run of 63 that passes its end by 62 bytes.
    Bytes line(std::size_t(c.bytes), 0xAA);
    Bytes data;
    pictures::AppendRunLength(Bytes(line.begin(), line.end() - 1), data);
    data.insert(data.end(), {0xFF, 0xAA});
    const auto head = pictures::EncodePcxHeader(HeaderFor(16, 1, 1, 1, c.bytes));
    EXPECT_EQ(Show(File("long.pcx", Concat(Bytes(head.begin(), head.end()), data))), c.out) << c.bytes;
  }
  EXPECT_EQ(video::adapter().Pixel(0, 0), 1);
  EXPECT_EQ(video::adapter().Pixel(1, 0), 0);
}

TEST_F(Pcx, StreamFailuresGiveTheStreamsText) {
  // The 256-colour palette is read in one piece: a buffer smaller than it fails the stream.
  video::adapter().SetMode(video::kMcga);
  const std::string path = File("m.pcx", pictures::EncodePcx256(Pattern(10, 2, 0, 256)));
  PcxPicture picture(MakeOwned<BufStream>(MakeOwned<DosStream>(path, DosStream::kOpenRead), 300));
  picture.mode = video::kMcga;
  picture.Draw();
  EXPECT_EQ(picture.status, PcxPicture::kStreamFailed);
  EXPECT_EQ(picture.ErrorText(), "Erreur générale. Sortie des limites. "_cp);
  EXPECT_EQ(PcxPicture(nullptr).ErrorText(), "Mémoire insuffisante."_cp);
}

TEST_F(Pcx, OutOfMemory) {
  const std::string path = File("m.pcx", pictures::EncodePcx16(Pattern(16, 2)));
  struct Case { std::size_t extra; std::string out; };
  const Case cases[] = {
      {0, "Mémoire insuffisante.\n"},                             // not even the file stream
      {sizeof(DosStream) + sizeof(BufStream) + 100,
       "Erreur à l'initialisation. Mémoire insuffisante. \n"},  // no room for the buffer
      {sizeof(DosStream) + sizeof(BufStream) + 16384 + 200, "Mémoire insuffisante.\n"},  // nor the line
  };
  for (const Case& c : cases) {
    SetMemoryBudget(BytesInUse() + c.extra);
    EXPECT_EQ(Show(path), c.out) << "budget " << c.extra;
    SetMemoryBudget(std::nullopt);
    EXPECT_EQ(BytesInUse(), inUse_) << "budget " << c.extra;
  }
  EXPECT_TRUE(FrameIs([](int, int) { return 0; }));
}

TEST_F(Pcx, EgaPaletteRegistersFromTheHeaderColours) {
  struct Case { pictures::Rgb colour; uint8_t reg; };
  const Case cases[] = {
      {{0, 0, 0}, 0},          {{0, 0, 170}, 1},       {{170, 85, 0}, 20},
      {{85, 85, 85}, 56},      {{255, 255, 255}, 63},  {{255, 85, 170}, 0x35},
      {{63, 127, 191}, 0x11},  {{64, 128, 192}, 0x2B},
  };
  IndexedImage image = Pattern(16, 350);
  for (int i = 0; i < 8; ++i) image.palette[i] = cases[i].colour;
  video::adapter().SetMode(video::kEga);
  EXPECT_EQ(Show(File("ega.pcx", pictures::EncodePcx16(image)), 0, 0, 0, 0, video::kEga), "");
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(video::adapter().PaletteRegister(i), cases[i].reg) << "colour " << i;
  for (int i = 8; i < 16; ++i)  // the standard colours give the power-on registers
    EXPECT_EQ(video::adapter().PaletteRegister(i), video::DefaultPaletteRegister(i)) << i;
  EXPECT_TRUE(FrameIs([&](int x, int y) { return x < 16 ? int(image.At(x, y)) : 0; }));
}

TEST_F(Pcx, TwoHundredFiftySixColours) {
  IndexedImage image = Pattern(300, 7, 9, 256);
  for (int i = 0; i < 256; ++i) image.palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x5A)};
  const Bytes file = pictures::EncodePcx256(image, {50, 190});
  video::adapter().SetMode(video::kMcga);
  EXPECT_EQ(Show(File("256.pcx", file)), "");
  const auto& a = video::adapter();
  // Cut at column 319 and at row 199.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int expected = x >= 50 && y >= 190 && y < 197 ? image.At(x - 50, y - 190) : 0;
      ASSERT_EQ(a.Pixel(x, y), expected) << x << "," << y;
    }
  for (int i = 0; i < 256; i += 51)
    EXPECT_EQ(a.Dac(i), (video::Rgb6{uint8_t(i >> 2), uint8_t((255 - i) >> 2), uint8_t((i ^ 0x5A) >> 2)})) << i;

  // Without its mark the palette is not loaded: the colours already there stay.
  Bytes unmarked = file;
  unmarked[file.size() - 769] = 0x0B;
  video::adapter().SetMode(video::kMcga);
  video::adapter().SetDac(7, {9, 8, 7});
  EXPECT_EQ(Show(File("nomark.pcx", unmarked), 0, 0), "");
  EXPECT_EQ(a.Dac(7), (video::Rgb6{9, 8, 7}));
  EXPECT_EQ(a.Dac(8), video::DefaultDac(video::kMcga, 8));
  EXPECT_EQ(a.Pixel(1, 2), image.At(1, 2));

  // A later 16-colour picture keeps entries 16-255 of the last 256-colour palette.
  video::adapter().SetMode(video::kVga);
  EXPECT_EQ(Show(File("16.pcx", pictures::EncodePcx16(Pattern(8, 1)))), "");
  EXPECT_EQ(a.Dac(200), (video::Rgb6{200 >> 2, 55 >> 2, (200 ^ 0x5A) >> 2}));
  EXPECT_EQ(a.Dac(15), (video::Rgb6{63, 63, 63}));
}

TEST_F(Pcx, MonoPlaneAndCgaModes) {
  IndexedImage image = Pattern(13, 4, 1, 4);
  // Mode 11h writes plane 0 only; the other planes keep what they had.
  video::adapter().SetMode(video::kMono480);
  graph::testing_support::FillWithNoise(5);
  const std::vector<uint8_t> before = Frame();
  EXPECT_EQ(Show(File("mono.pcx", PackedWithSetPadding(image, 1, 2)), 16, 1), "");
  EXPECT_TRUE(FrameIs([&](int x, int y) {
    const int old = before[y * 640 + x];
    if (y < 1 || y > 4 || x < 16 || x >= 32) return old;
    const int bit = x < 29 ? image.At(x - 16, y - 1) & 1 : 0;
    return (old & ~1) | bit;
  }));

  struct Case { uint8_t mode; int bits; int x; int width; };
  const Case cases[] = {
      {video::kCga320, 2, 10, 320},  // 4 pixels a byte, from column 8
      {video::kCga640, 1, 10, 640},  // 8 pixels a byte, from column 8
      {video::kCga320, 2, 304, 320},  // ends exactly at the right edge: still masked
  };
  for (const Case& c : cases) {
    video::adapter().SetMode(c.mode);
    const int colours = 1 << c.bits;
    EXPECT_EQ(Show(File("cga.pcx", PackedWithSetPadding(image, c.bits, 4)), c.x, 5, 0, 0, c.mode), "")
        << int(c.mode);
    const int perByte = 8 / c.bits, left = c.x / perByte * perByte;
    const int lastByteEnd = left + (13 + perByte - 1) / perByte * perByte;
    EXPECT_TRUE(FrameIs([&](int x, int y) {
      if (y < 5 || y > 8 || x < left || x >= lastByteEnd) return 0;
      return x - left < 13 ? image.At(x - left, y - 5) % colours : 0;
    })) << "mode " << int(c.mode) << " at " << c.x;
  }
}

TEST_F(Pcx, RandomDamageEndsWithAKnownTextNeverACrash) {
  const Bytes sources[] = {
      pictures::EncodePcx16(Pattern(37, 11, 2), {5, 7}),
      pictures::EncodePcx256(Pattern(23, 9, 1, 256)),
      pictures::EncodePcxPacked(Pattern(30, 5, 3, 4), 2),
  };
  const std::set<std::string> known = {"", kInvalid, kUnsupported, "Le mode vidéo utilisé ne convient pas.\n"};
  uint32_t seed = 99;
  auto next = [&seed](uint32_t n) { seed = seed * 1664525u + 1013904223u; return (seed >> 8) % n; };
  for (int round = 0; round < 300; ++round) {
    Bytes file = sources[round % 3];
    const int changes = 1 + int(next(6));
    for (int k = 0; k < changes; ++k) {
      // Mostly the header, where one byte changes the whole reading.
      const uint32_t at = next(4) ? next(128) : next(uint32_t(file.size()));
      file[at] = uint8_t(next(256));
    }
    if (next(3) == 0) file.resize(next(uint32_t(file.size())));
    const uint8_t screen = round % 3 == 0 ? video::kVga : round % 3 == 1 ? video::kMcga : video::kCga320;
    video::adapter().SetMode(screen);
    const std::string out = Show(File("damaged.pcx", file));
    EXPECT_TRUE(known.count(out)) << "round " << round << ": " << out;
  }
}

}  // namespace
}  // namespace tk
