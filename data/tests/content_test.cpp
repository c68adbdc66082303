// Checks the bundled content the way the programs read it: the exercise files of the
// matching program and their help, the fractions series, the help of the fractions program
// and every picture the programs open, as the build leaves them in the bin folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/tests/bundled_files.h"
#include "platform/text/cp437.h"
#include "tools/make_pictures/figures.h"

namespace fs = std::filesystem;
using make_pictures::FindFractionFigure;
using make_pictures::FractionFigure;

namespace {

using bundled::kSourceDir;
using bundled::SourceFiles;
const fs::path kBinDir = SUITE_BIN_DIR;

// A card is one line of text 8 pixels a character plus 16; 20 such cards must find free
// places on a 640 x 480 board, so element texts stay short.
constexpr std::size_t kMaxElementLength = 14;
constexpr int kMinPairs = 15, kMaxPairs = 30;
// The help window's viewer is 320 x 120 pixels: rows of 12 pixels, characters of 8.
constexpr std::size_t kHelpRows = 120 / 12, kHelpColumns = 320 / 8;
// Question lines start 230 pixels from the window's right edge, in rows 15 pixels apart
// from y = 40; the answer fields begin at y = 98.
constexpr std::size_t kMaxQuestionLength = 230 / 8, kMaxQuestionLines = 4;
constexpr int kMinExercises = 12, kMaxExercises = 20;

// The standard 16 colours, as 0-255 components in a PCX header: the VGA colour registers
// take them shifted right by 2, which gives the usual 0, 21, 42 and 63.
constexpr std::array<uint8_t, 48> kStandardPalette = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0xAA,
    0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF,
    0x55, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF,
};

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file's lines as the programs' text reader gives them: code page 437 text, split at
// line ends, each cut to 255 characters.
std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines = bundled::Lines(cp437::FromFileBytes(bytes));
  for (std::string& line : lines) line = line.substr(0, 255);
  return lines;
}

// The shipped copy in the bin folder, which must be the file of data/ byte for byte.
std::vector<std::string> ShippedLines(const fs::path& source) {
  std::optional<std::string> shipped = ReadBytes(kBinDir / source.filename());
  EXPECT_TRUE(shipped) << "not in the bin folder: " << source.filename();
  if (!shipped) return {};
  EXPECT_EQ(*shipped, ReadBytes(source).value_or(""))
      << source.filename() << ": the bin copy differs from data/";
  return TextLines(*shipped);
}

// ---- exercise files of the matching program ----

struct Pair {
  std::string left, right;
};

struct ExerciseFile {
  std::vector<Pair> pairs;
  int comments = 0;
  std::vector<std::string> faults;
};

bool IsMarker(const std::string& line) {
  return line.size() >= 2 && line[0] == '{' && line[1] == '#';
}

ExerciseFile ParseExerciseFile(const std::vector<std::string>& rawLines) {
  ExerciseFile file;
  std::vector<std::string> lines;
  for (std::string line : rawLines) {
    std::erase(line, ' ');
    if (line.empty()) continue;
    if (line[0] == '{' && !IsMarker(line)) {
      ++file.comments;
      continue;
    }
    lines.push_back(line);
  }
  if (lines.size() % 3 != 0)
    file.faults.push_back(std::to_string(lines.size()) + " lines do not make whole records");
  for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
    if (!IsMarker(lines[i])) file.faults.push_back("not a marker line: " + lines[i]);
    for (std::size_t k = i + 1; k <= i + 2; ++k)
      if (lines[k][0] == '{') file.faults.push_back("element line that is a marker: " + lines[k]);
    file.pairs.push_back({lines[i + 1], lines[i + 2]});
  }
  return file;
}

// ---- help files ----

struct HelpFile {
  std::vector<std::vector<std::string>> pages;
  bool textAfterLastPage = false;  // text that no "#" line closes is never shown
};

HelpFile ParseHelpFile(const std::vector<std::string>& lines) {
  HelpFile help;
  std::optional<std::vector<std::string>> open;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '#') {
      if (open) help.pages.push_back(*open);
      open.reset();
    } else {
      if (!open && !line.empty()) open.emplace();
      if (open) open->push_back(line);
    }
  }
  help.textAfterLastPage = open.has_value();
  return help;
}

void ExpectPagesFitTheViewer(const fs::path& path) {
  SCOPED_TRACE(path.filename().string());
  HelpFile help = ParseHelpFile(ShippedLines(path));
  EXPECT_FALSE(help.textAfterLastPage) << "the file must end with a # line";
  EXPECT_GE(help.pages.size(), 2u);
  for (std::size_t p = 0; p < help.pages.size(); ++p) {
    const auto& page = help.pages[p];
    EXPECT_LE(page.size(), kHelpRows) << "page " << p + 1 << " begins: " << page.front();
    for (const std::string& line : page)
      EXPECT_LE(line.size(), kHelpColumns) << "page " << p + 1 << ": " << cp437::ToUtf8(line);
  }
}

std::string AllText(const fs::path& path) {
  return cp437::FromFileBytes(ReadBytes(path).value_or(""));
}

// ---- fractions series ----

// A whole number as the series reader takes it: leading blanks, then an optional sign and
// decimal digits, or "$" and hexadecimal digits, up to the end of the value.
std::optional<long> SeriesNumber(const std::string& value) {
  std::size_t i = value.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  int base = 10;
  bool negative = false;
  if (value[i] == '$') {
    base = 16;
    ++i;
  } else if (value[i] == '+' || value[i] == '-') {
    negative = value[i] == '-';
    ++i;
  }
  if (i == value.size()) return std::nullopt;
  long n = 0;
  for (; i < value.size(); ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(value[i])));
    int digit = c >= '0' && c <= '9'                 ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
    if (digit < 0) return std::nullopt;
    n = n * base + digit;
  }
  return negative ? -n : n;
}

struct FractionExercise {
  std::string picture;
  std::vector<std::string> questions;
  std::vector<std::optional<long>> numerators, denominators;
};

struct Series {
  std::vector<FractionExercise> exercises;
  std::vector<std::string> faults;
};

Series ParseSeries(const std::vector<std::string>& lines) {
  Series series;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    std::string value = line.size() > 2 ? line.substr(2) : "";
    if (kind == 'F') {
      series.exercises.push_back({value, {}, {}, {}});
    } else if (kind == 'Q' || kind == 'N' || kind == 'D') {
      if (series.exercises.empty()) {
        series.faults.push_back("before the first exercise: " + line);
        continue;
      }
      FractionExercise& e = series.exercises.back();
      if (kind == 'Q') e.questions.push_back(value);
      if (kind == 'N') e.numerators.push_back(SeriesNumber(value));
      if (kind == 'D') e.denominators.push_back(SeriesNumber(value));
    }
  }
  return series;
}

// ---- pictures ----

struct PcxPicture {
  int version = 0, bitsPerPixel = 0, planes = 0, bytesPerLine = 0;
  int width = 0, height = 0;
  std::array<uint8_t, 48> palette{};
  std::vector<uint8_t> pixels;  // width x height colour indices, when the data is complete
};

// Decodes a 16-colour PCX file; `pixels` stays empty when its lines run short.
std::optional<PcxPicture> ReadPcx(const fs::path& path) {
  std::optional<std::string> bytes = ReadBytes(path);
  if (!bytes || bytes->size() < 128) return std::nullopt;
  auto byte = [&](std::size_t i) { return static_cast<uint8_t>((*bytes)[i]); };
  auto word = [&](std::size_t i) { return byte(i) | byte(i + 1) << 8; };
  if (byte(0) != 10 || byte(2) != 1) return std::nullopt;
  PcxPicture pcx;
  pcx.version = byte(1);
  pcx.bitsPerPixel = byte(3);
  pcx.width = word(8) - word(4) + 1;
  pcx.height = word(10) - word(6) + 1;
  for (int i = 0; i < 48; ++i) pcx.palette[i] = byte(16 + i);
  pcx.planes = byte(65);
  pcx.bytesPerLine = word(66);
  if (pcx.bitsPerPixel != 1 || pcx.planes != 4 || pcx.bytesPerLine * 8 < pcx.width) return pcx;

  std::size_t at = 128;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> line;
  for (int y = 0; y < pcx.height; ++y) {
    line.clear();
    const std::size_t lineBytes = static_cast<std::size_t>(pcx.planes * pcx.bytesPerLine);
    while (line.size() < lineBytes) {
      if (at >= bytes->size()) return pcx;
      uint8_t v = byte(at++);
      int count = 1;
      if (v >= 0xC0) {
        count = v - 0xC0;
        if (at >= bytes->size()) return pcx;
        v = byte(at++);
      }
      line.insert(line.end(), count, v);
    }
    for (int x = 0; x < pcx.width; ++x) {
      uint8_t colour = 0;
      for (int p = 0; p < pcx.planes; ++p)
        if (line[p * pcx.bytesPerLine + x / 8] & (0x80 >> (x % 8))) colour |= 1 << p;
      pixels.push_back(colour);
    }
  }
  pcx.pixels = std::move(pixels);
  return pcx;
}

// A picture shown in mode 12h installs its header palette, so it must be the standard one,
// and it must hold every line the caller's box asks for.
void ExpectStandardPcx(const std::optional<PcxPicture>& pcx, int width, int height) {
  ASSERT_TRUE(pcx) << "missing or not a PCX file";
  EXPECT_EQ(pcx->version, 5);
  EXPECT_EQ(pcx->bitsPerPixel, 1);
  EXPECT_EQ(pcx->planes, 4);
  EXPECT_EQ(pcx->bytesPerLine % 2, 0);
  EXPECT_EQ(pcx->palette, kStandardPalette);
  EXPECT_EQ(pcx->width, width);
  EXPECT_EQ(pcx->height, height);
  EXPECT_EQ(pcx->pixels.size(), static_cast<std::size_t>(width * height)) << "data runs short";
}

struct XgfImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// Image 1 of an XGF file that holds exactly one image.
std::optional<XgfImage> ReadSingleXgf(const fs::path& path) {
  std::optional<std::string> bytes = ReadBytes(path);
  if (!bytes || bytes->size() < 4) return std::nullopt;
  auto byte = [&](std::size_t i) { return static_cast<uint8_t>((*bytes)[i]); };
  XgfImage image;
  image.width = (byte(0) | byte(1) << 8) + 1;
  image.height = (byte(2) | byte(3) << 8) + 1;
  const std::size_t e = static_cast<std::size_t>((image.width - 1) / 8 + 1);
  if (bytes->size() != 4 * image.height * e + 6) return std::nullopt;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t colour = 0;
      for (int p = 0; p < 4; ++p)
        if (byte(4 + (y * 4 + p) * e + x / 8) & (0x80 >> (x % 8))) colour |= 1 << p;
      image.pixels.push_back(colour);
    }
  return image;
}

// ---- tests ----

TEST(BundledText, EveryCharacterExistsInCodePage437AndLinesEndWithCrLf) {
  for (const char* extension : {".fac", ".hlp", ".DAT"}) {
    for (const fs::path& path : SourceFiles(extension)) {
      SCOPED_TRACE(path.filename().string());
      const std::string bytes = ReadBytes(path).value_or("");
      ASSERT_FALSE(bytes.empty());
      std::size_t i = 0, line = 1;
      while (i < bytes.size()) {
        const std::size_t at = i;
        long u = cp437::DecodeUtf8(bytes.data(), bytes.size(), i);
        ASSERT_GE(u, 0) << "not UTF-8 at byte " << at;
        EXPECT_GE(cp437::FromUnicode(char32_t(u)), 0)
            << "line " << line << ": U+" << std::hex << u << " has no code page 437 byte";
        if (u == '\n') {
          EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r') << "line " << line << " ends without CR";
          ++line;
        } else if (u == '\r') {
          EXPECT_TRUE(at + 1 < bytes.size() && bytes[at + 1] == '\n') << "lone CR on line " << line;
        } else {
          EXPECT_TRUE(u >= 32) << "control character " << u << " on line " << line;
        }
      }
      EXPECT_EQ(bytes.back(), '\n') << "the last line has no line end";
    }
  }
}

TEST(MatchingExercises, EachFileHoldsFifteenToThirtyShortDistinctPairs) {
  const std::vector<fs::path> files = SourceFiles(".fac");
  EXPECT_GE(files.size(), 5u);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::string base = path.stem().string();
    // The base name keys the score records and names the help file, both cut to 8.
    EXPECT_LE(base.size(), 8u);
    EXPECT_TRUE(std::ranges::none_of(
        base, [](char c) { return std::isupper(static_cast<unsigned char>(c)); }));

    ExerciseFile file = ParseExerciseFile(ShippedLines(path));
    for (const std::string& fault : file.faults) ADD_FAILURE() << cp437::ToUtf8(fault);
    EXPECT_GE(file.comments, 1);
    EXPECT_GE(static_cast<int>(file.pairs.size()), kMinPairs);
    EXPECT_LE(static_cast<int>(file.pairs.size()), kMaxPairs);

    // Any two pairs may be drawn together: a text that stood in two of them would leave the
    // pupil two right answers where the check accepts only one.
    std::set<std::string> seen;
    for (const Pair& pair : file.pairs)
      for (const std::string& text : {pair.left, pair.right}) {
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), kMaxElementLength) << cp437::ToUtf8(text);
        EXPECT_TRUE(seen.insert(text).second) << "appears twice: " << cp437::ToUtf8(text);
      }
  }
}

TEST(MatchingExercises, EachFileHasTheHelpFileTheProgramOpens) {
  for (const fs::path& path : SourceFiles(".fac")) {
    const std::string help = path.stem().string().substr(0, 8) + ".hlp";
    SCOPED_TRACE(help);
    ASSERT_TRUE(fs::is_regular_file(kBinDir / help));
    const std::string text = AllText(kBinDir / help);
    for (std::string_view word : {"\"Lier\""_cp, "\"Bouger\""_cp, "\"Supprimer\""_cp,
                                  "\"Vérifier\""_cp, "100 points"_cp, "5 points"_cp, "76"_cp})
      EXPECT_NE(text.find(word), std::string::npos) << "does not explain " << cp437::ToUtf8(word);
  }
}

TEST(MatchingExercises, TheHelpGivesTheLinksNoColour) {
  // Links are drawn in colour 14 with XOR, so no colour word describes them: on the red
  // board (12) they show green, on a white card blue, on a yellow card black.
  for (const fs::path& path : SourceFiles(".fac")) {
    const std::string help = path.stem().string().substr(0, 8) + ".hlp";
    for (const std::string& line : ShippedLines(kSourceDir / help)) {
      if (line.find("trait") == std::string::npos) continue;
      for (std::string_view colour : {"jaune"_cp, "vert"_cp, "bleu"_cp, "rouge"_cp, "noir"_cp})
        EXPECT_EQ(line.find(colour), std::string::npos) << help << ": " << cp437::ToUtf8(line);
    }
  }
}

TEST(HelpFiles, EveryPageFitsTheHelpWindowAndTheFileEndsWithAHashLine) {
  const std::vector<fs::path> files = SourceFiles(".hlp");
  EXPECT_GE(files.size(), SourceFiles(".fac").size() + 1);
  for (const fs::path& path : files) ExpectPagesFitTheViewer(path);
}

TEST(HelpFiles, TheFractionsProgramFindsItsHelpUnderItsOwnName) {
  // The shell opens the program's name in capitals followed by ".hlp".
  const fs::path help = kBinDir / "FRACTION.hlp";
  ASSERT_TRUE(fs::is_regular_file(help));
  const std::string text = AllText(help);
  for (std::string_view word :
       {"RAC"_cp, "ARRONDI"_cp, "2*3"_cp, "12/2"_cp, "0.5"_cp, "simplifier"_cp, "76"_cp})
    EXPECT_NE(text.find(word), std::string::npos) << "does not explain " << cp437::ToUtf8(word);
}

class FractionSeries : public testing::TestWithParam<const char*> {};

TEST_P(FractionSeries, ExercisesAreCompleteAndTheirQuestionsFitTheWindow) {
  const fs::path path = kSourceDir / GetParam();
  Series series = ParseSeries(ShippedLines(path));
  for (const std::string& fault : series.faults) ADD_FAILURE() << cp437::ToUtf8(fault);
  const int count = static_cast<int>(series.exercises.size());
  EXPECT_GE(count, kMinExercises);
  EXPECT_LE(count, kMaxExercises);
  for (int i = 0; i < count; ++i) {
    const FractionExercise& e = series.exercises[i];
    SCOPED_TRACE("exercise " + std::to_string(i + 1) + ", " + e.picture);
    EXPECT_FALSE(e.picture.empty());
    // The program opens the picture beside itself under the name the series gives.
    EXPECT_TRUE(fs::is_regular_file(kBinDir / e.picture)) << "not in the bin folder";
    EXPECT_GE(e.questions.size(), 1u);
    EXPECT_LE(e.questions.size(), kMaxQuestionLines);
    for (const std::string& q : e.questions)
      EXPECT_LE(q.size(), kMaxQuestionLength) << cp437::ToUtf8(q);
    ASSERT_EQ(e.numerators.size(), 1u);
    ASSERT_EQ(e.denominators.size(), 1u);
    ASSERT_TRUE(e.numerators[0] && e.denominators[0]) << "N or D is not a whole number";
    EXPECT_GT(*e.numerators[0], 0);
    EXPECT_GT(*e.denominators[0], 0);
  }
}

TEST_P(FractionSeries, EachPictureShowsTheFractionItsExerciseExpects) {
  Series series = ParseSeries(ShippedLines(kSourceDir / GetParam()));
  for (const FractionExercise& e : series.exercises) {
    SCOPED_TRACE(e.picture);
    const FractionFigure* figure = FindFractionFigure(e.picture);
    ASSERT_NE(figure, nullptr) << "no figure is drawn into this file";
    if (e.numerators.empty() || e.denominators.empty() || !e.numerators[0] || !e.denominators[0])
      continue;  // reported by the test above
    // The figure shows shaded / parts; the expected fraction may be its simplest form.
    EXPECT_EQ(*e.numerators[0] * figure->parts, *e.denominators[0] * figure->shaded)
        << "expected " << *e.numerators[0] << "/" << *e.denominators[0] << ", shown "
        << figure->shaded << "/" << figure->parts;
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, FractionSeries,
                         testing::Values("FRACTION.DAT", "FRACTCM2.DAT", "DISQUES.DAT",
                                         "BANDES.DAT", "QUADRIL.DAT", "OBJETS.DAT",
                                         "PLUSDUN.DAT", "EGALES.DAT"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '.');
                           return name;
                         });

TEST(FractionSeries, TheTwoSeriesHaveTheirOwnPictures) {
  std::set<std::string> first;
  for (const FractionExercise& e : ParseSeries(ShippedLines(kSourceDir / "FRACTION.DAT")).exercises)
    first.insert(e.picture);
  for (const FractionExercise& e : ParseSeries(ShippedLines(kSourceDir / "FRACTCM2.DAT")).exercises)
    EXPECT_EQ(first.count(e.picture), 0u) << e.picture;
}

// A picture stands for one exercise: a teacher who takes one for a series of his own finds
// it named once in the catalogue of the bundled series.
TEST(FractionSeries, NoPictureServesTwoExercises) {
  std::map<std::string, std::string> usedBy;
  for (const fs::path& path : SourceFiles(".DAT"))
    for (const FractionExercise& e : ParseSeries(ShippedLines(path)).exercises) {
      const std::string where = path.filename().string();
      auto [it, fresh] = usedBy.emplace(e.picture, where);
      EXPECT_TRUE(fresh) << e.picture << " in " << where << " and in " << it->second;
    }
  EXPECT_GE(usedBy.size(), 6u * 10 + 20);
}

TEST(FractionPictures, EachFitsThePictureBoxAndItsShadedShareIsItsFraction) {
  for (const FractionFigure& figure : make_pictures::FractionFigures()) {
    SCOPED_TRACE(std::string(figure.file));
    std::optional<PcxPicture> pcx = ReadPcx(kBinDir / figure.file);
    ExpectStandardPcx(pcx, make_pictures::kFigureWidth, make_pictures::kFigureHeight);
    if (!pcx || pcx->pixels.empty()) continue;

    // Outlines eat a few pixels of every part alike, so the shaded share of the parts'
    // pixels is the figure's share up to a small error.
    long shaded = 0, unshaded = 0;
    for (uint8_t c : pcx->pixels) {
      if (c == make_pictures::kUnshaded)
        ++unshaded;
      else if (c != make_pictures::kOutline && c != make_pictures::kBackground &&
               c != make_pictures::kFrame)
        ++shaded;
    }
    ASSERT_GT(shaded + unshaded, 0);
    const double share = double(shaded) / double(shaded + unshaded);
    const double expected = double(figure.shaded) / double(figure.parts * figure.wholes);
    EXPECT_NEAR(share, expected, 0.004) << shaded << " shaded and " << unshaded << " white pixels";
  }
}

TEST(DecorPictures, TitleAndPaletteSourceAreStandardSixteenColourPictures) {
  {
    SCOPED_TRACE("titre_f.pcx");
    std::optional<PcxPicture> title = ReadPcx(kBinDir / "titre_f.pcx");
    ExpectStandardPcx(title, 384, 40);
    if (title && !title->pixels.empty()) {
      // The title sits on the cyan background of the fractions program.
      EXPECT_EQ(title->pixels.front(), 3);
      EXPECT_GT(std::ranges::count_if(title->pixels, [](uint8_t c) { return c != 3; }), 1000);
    }
  }
  {
    SCOPED_TRACE("procroix.pcx");
    std::optional<PcxPicture> cross = ReadPcx(kBinDir / "procroix.pcx");
    ASSERT_TRUE(cross);
    ExpectStandardPcx(cross, cross->width, cross->height);
    EXPECT_GE(cross->width, 1);
  }
}

TEST(DecorPictures, TileAndLogoAreSingleImagesWithTransparentWhite) {
  struct Case {
    const char* file;
    int maxWidth, maxHeight;
  };
  // The tile repeats over the 640-pixel board; the logo stands left of the About bubble.
  for (const Case& c : {Case{"pourtemp.xgf", 160, 160}, Case{"Zibelot.xgf", 128, 128}}) {
    SCOPED_TRACE(c.file);
    std::optional<XgfImage> image = ReadSingleXgf(kBinDir / c.file);
    ASSERT_TRUE(image) << "missing, or not exactly one image block";
    EXPECT_GE(image->width, 16);
    EXPECT_LE(image->width, c.maxWidth);
    EXPECT_GE(image->height, 16);
    EXPECT_LE(image->height, c.maxHeight);
    const auto white = std::ranges::count(image->pixels, 15);
    EXPECT_GT(white, 0);
    EXPECT_LT(white, static_cast<long>(image->pixels.size()));
    EXPECT_EQ(image->pixels.front(), 15) << "the corner must let the background show";
  }
}

}  // namespace
