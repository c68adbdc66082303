// Pictures of every format read back with their colours; a photo turned upright; sizes and
// bytes refused before decoding; damaged and foreign files told in French.
#include "platform/images/image_decode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "platform/images/tests/test_images.h"

namespace images {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace test_images;

bool Near(const uint8_t* p, int r, int g, int b, int tolerance) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(ImageDecode, EveryFormatGivesItsPixels) {
  const int w = 48, h = 32;
  const std::vector<uint8_t> rgb = Pattern(w, h);
  struct Case {
    const char* name;
    Bytes bytes;
    Format format;
    int tolerance;
  } cases[] = {
      {"png", Png(w, h, rgb), Format::kPng, 0},
      {"jpeg", Jpeg(w, h, rgb), Format::kJpeg, 40},
      {"progressive jpeg", Jpeg(w, h, rgb, true), Format::kJpeg, 40},
      {"webp", Webp(w, h, rgb), Format::kWebp, 0},
      {"gif", Gif(w, h, false, false), Format::kGif, 0},
      {"interlaced gif", Gif(w, h, true, false), Format::kGif, 0},
      {"bmp", Bmp(w, h, rgb), Format::kBmp, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(c.bytes);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.format, c.format);
    EXPECT_EQ(Sniff(c.bytes), c.format);
    EXPECT_EQ(d.image.width, w);
    EXPECT_EQ(d.image.height, h);
    EXPECT_EQ(d.fileWidth, w);
    EXPECT_EQ(d.fileHeight, h);
    ASSERT_EQ(d.image.rgb.size(), size_t(w) * h * 3);
    EXPECT_TRUE(Near(d.image.At(4, 4), 220, 20, 20, c.tolerance));
    EXPECT_TRUE(Near(d.image.At(w - 5, 4), 20, 20, 220, c.tolerance));
    EXPECT_TRUE(Near(d.image.At(w / 4, h - 2), 0, 200, 0, c.tolerance));
  }
}

TEST(ImageDecode, TransparentPartsAreWhite) {
  Decoded d = Decode(Gif(16, 16, false, true));
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_TRUE(Near(d.image.At(0, 0), 255, 255, 255, 0));
  EXPECT_TRUE(Near(d.image.At(1, 0), 220, 20, 20, 0));
  // A PNG with an alpha channel: half transparent red over white.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 2, png.height = 1, png.format = PNG_FORMAT_RGBA;
  const uint8_t pixels[8] = {255, 0, 0, 0, 255, 0, 0, 128};
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, nullptr);
  Bytes bytes(size);
  png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, nullptr);
  d = Decode(bytes);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_TRUE(Near(d.image.At(0, 0), 255, 255, 255, 0));
  // Laid over white (in linear light, as libpng does): pink.
  const uint8_t* pink = d.image.At(1, 0);
  EXPECT_EQ(pink[0], 255);
  EXPECT_EQ(pink[1], pink[2]);
  EXPECT_GT(pink[1], 100);
  EXPECT_LT(pink[1], 220);
}

TEST(ImageDecode, AJpegIsDecodedAtTheSmallestScaleThatStillReachesTheSizeAsked) {
  const Bytes photo = Jpeg(400, 300, Pattern(400, 300));
  struct Case {
    int reduceTo, w, h;
  } cases[] = {{0, 400, 300}, {100, 200, 150}, {30, 50, 38}, {299, 400, 300}, {1000, 400, 300}};
  for (const Case& c : cases) {
    Limits limits;
    limits.reduceTo = c.reduceTo;
    Decoded d = Decode(photo, limits);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.width, c.w) << c.reduceTo;
    EXPECT_EQ(d.image.height, c.h) << c.reduceTo;
    EXPECT_EQ(d.fileWidth, 400);
  }
  Limits limits;
  limits.reduceTo = 100;
  Decoded d = Decode(Webp(400, 300, Pattern(400, 300)), limits);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.width, 134);
  EXPECT_EQ(d.image.height, 100);
}

// A JPEG with an EXIF block giving the orientation, as a phone writes it.
Bytes WithOrientation(Bytes jpeg, int orientation, bool little) {
  Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
  auto put16 = [&](int v) {
    if (little) exif.push_back(uint8_t(v)), exif.push_back(uint8_t(v >> 8));
    else exif.push_back(uint8_t(v >> 8)), exif.push_back(uint8_t(v));
  };
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) exif.push_back(uint8_t(little ? v >> (8 * i) : v >> (8 * (3 - i))));
  };
  exif.push_back(little ? 'I' : 'M'), exif.push_back(little ? 'I' : 'M');
  put16(42), put32(8), put16(1);
  put16(0x0112), put16(3), put32(1), put16(orientation), put16(0);
  put32(0);
  Bytes marker = {0xFF, 0xE1, uint8_t((exif.size() + 2) >> 8), uint8_t(exif.size() + 2)};
  marker.insert(marker.end(), exif.begin(), exif.end());
  jpeg.insert(jpeg.begin() + 2, marker.begin(), marker.end());
  return jpeg;
}

TEST(ImageDecode, APhotoIsTurnedUprightAsItsExifOrientationSays) {
  // 40 x 20: red on the left, blue on the right, green bottom rows.
  const Bytes photo = Jpeg(40, 20, Pattern(40, 20));
  struct Case {
    int orientation;
    bool little;
    int w, h;
    int redX, redY;  // a point well inside what was the red half's top-left quarter
  } cases[] = {
      {1, true, 40, 20, 5, 5},  {3, false, 40, 20, 34, 14}, {6, true, 20, 40, 14, 5},
      {8, false, 20, 40, 5, 34}, {2, true, 40, 20, 34, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    Decoded d = Decode(WithOrientation(photo, c.orientation, c.little));
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.width, c.w);
    EXPECT_EQ(d.image.height, c.h);
    EXPECT_TRUE(Near(d.image.At(c.redX, c.redY), 220, 20, 20, 40));
  }
}

TEST(ImageDecode, TooBigIsRefusedBeforeDecodingAndDamagedOrForeignFilesAreToldInFrench) {
  // A JPEG whose frame header says 20000 x 30000 (no checksum in a JPEG).
  Bytes huge = Jpeg(16, 16, Pattern(16, 16));
  for (size_t i = 2; i + 9 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 30000 >> 8, huge[i + 6] = 30000 & 0xFF, huge[i + 7] = 20000 >> 8, huge[i + 8] = 20000 & 0xFF;
      break;
    }
  Bytes hugeGif = Gif(8, 8, false, false);
  Put16(hugeGif, 6, 65000), Put16(hugeGif, 8, 65000);
  Bytes hugeBmp = Bmp(8, 8, Pattern(8, 8));
  Put32(hugeBmp, 18, 19000), Put32(hugeBmp, 22, 19000);
  Bytes truncatedPng = Png(48, 32, Pattern(48, 32));
  truncatedPng.resize(truncatedPng.size() / 2);
  Bytes truncatedGif = Gif(48, 32, false, false);
  truncatedGif.resize(40);
  Bytes heic = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0};
  const std::string text = "Bonjour, ceci est du texte.";
  struct Case {
    const char* name;
    Bytes bytes;
    std::string said;
  } cases[] = {
      {"huge jpeg", huge, "l'image est trop grande (20000 x 30000 points)"},
      {"huge gif", hugeGif, "l'image est trop grande (65000 x 65000 points)"},
      {"huge bmp", hugeBmp, "l'image est trop grande (19000 x 19000 points)"},
      {"truncated png", truncatedPng, "image PNG abîmée"},
      {"truncated gif", truncatedGif, "image GIF abîmée"},
      {"heic", heic, "les photos HEIF/HEIC (celles des iPhone) ne sont pas lues"},
      {"text", Bytes(text.begin(), text.end()), "ce fichier n'est pas une image lue ici"},
      {"empty", {}, "le fichier est vide"},
      {"jpeg start only", {0xFF, 0xD8, 0xFF, 0xE0}, "image JPEG illisible"},
      {"webp start only", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, "image WebP illisible"},
  };
  for (const Case& c : cases) {
    Decoded d = Decode(c.bytes);
    EXPECT_FALSE(d.ok()) << c.name;
    EXPECT_EQ(d.error.rfind(c.said, 0), 0u) << c.name << ": " << d.error;
    EXPECT_TRUE(d.image.rgb.empty()) << c.name;
  }
  Limits small;
  small.maxBytes = 100;
  Decoded d = Decode(Png(200, 200, Pattern(200, 200)), small);
  EXPECT_EQ(d.error.rfind("le fichier est trop gros", 0), 0u) << d.error;
  Limits few;
  few.maxPixels = 1000;
  d = Decode(Png(48, 32, Pattern(48, 32)), few);
  EXPECT_EQ(d.error, "l'image est trop grande (48 x 32 points) : 0 millions de points au plus, 20000 de côté");
}

TEST(ImageDecode, APictureWrittenAsPngReadsBackTheSame) {
  RgbImage image{5, 3, test_images::Pattern(5, 3)};
  const std::vector<uint8_t> png = EncodePng(image);
  Decoded d = Decode(png);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.rgb, image.rgb);
  EXPECT_TRUE(EncodePng(RgbImage{}).empty());
}

}  // namespace
}  // namespace images
