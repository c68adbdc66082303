#include "platform/images/image_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

#include "platform/images/bmp_reader.h"

namespace images {
namespace {

using Bytes = std::span<const uint8_t>;

bool StartsWith(Bytes b, size_t at, std::string_view s) {
  return b.size() >= at + s.size() && std::memcmp(b.data() + at, s.data(), s.size()) == 0;
}

// Why a picture of that size is refused, or empty.
std::string SizeProblem(uint64_t w, uint64_t h, const Limits& limits) {
  if (w == 0 || h == 0) return "l'image est vide (0 point de large ou de haut)";
  if (w > uint64_t(limits.maxSide) || h > uint64_t(limits.maxSide) || w * h > limits.maxPixels)
    return "l'image est trop grande (" + std::to_string(w) + " x " + std::to_string(h) +
           " points) : " + std::to_string(limits.maxPixels / 1'000'000) +
           " millions de points au plus, " + std::to_string(limits.maxSide) + " de côté";
  return {};
}

// An RGBA row laid over white.
void OverWhite(const uint8_t* rgba, int width, uint8_t* rgb) {
  for (int x = 0; x < width; ++x, rgba += 4, rgb += 3) {
    const unsigned a = rgba[3];
    for (int c = 0; c < 3; ++c) rgb[c] = uint8_t((rgba[c] * a + 255 * (255 - a) + 127) / 255);
  }
}

// ---- PNG

void DecodePng(Bytes bytes, const Limits& limits, Decoded& out) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    out.error = std::string("image PNG illisible (") + png.message + ")";
    png_image_free(&png);
    return;
  }
  out.fileWidth = int(std::min<png_uint_32>(png.width, 1u << 30));
  out.fileHeight = int(std::min<png_uint_32>(png.height, 1u << 30));
  if (std::string why = SizeProblem(png.width, png.height, limits); !why.empty()) {
    out.error = why;
    png_image_free(&png);
    return;
  }
  png.format = PNG_FORMAT_RGB;
  out.image.width = int(png.width);
  out.image.height = int(png.height);
  out.image.rgb.resize(PNG_IMAGE_SIZE(png));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&png, &white, out.image.rgb.data(), 0, nullptr)) {
    out.error = std::string("image PNG abîmée (") + png.message + ")";
    out.image = {};
  }
  png_image_free(&png);
}

// ---- JPEG

struct JpegErrors {
  jpeg_error_mgr manager;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFailed(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}
void JpegWarning(j_common_ptr, int) {}  // a damaged part is drawn as the library can

// A progressive file of endless scans would keep the server busy: no photo has that many.
constexpr int kMaxScans = 100;
void JpegProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (info->is_decompressor && decompress->input_scan_number > kMaxScans) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "plus de %d passes", kMaxScans);
    std::longjmp(errors->jump, 1);
  }
}

uint16_t Word(const uint8_t* p, bool little) { return little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]); }
uint32_t Long(const uint8_t* p, bool little) {
  return little ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                : uint32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}

// The EXIF orientation (1 to 8) of an APP1 marker's data, or 1.
int ExifOrientation(const uint8_t* data, size_t size) {
  if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return 1;
  const uint8_t* tiff = data + 6;
  const size_t n = size - 6;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  if (Word(tiff + 2, little) != 42) return 1;
  const uint32_t ifd = Long(tiff + 4, little);
  if (ifd > n || n - ifd < 2) return 1;
  const unsigned count = Word(tiff + ifd, little);
  for (unsigned i = 0; i < count; ++i) {
    const size_t at = size_t(ifd) + 2 + size_t(i) * 12;
    if (at + 12 > n) break;
    if (Word(tiff + at, little) == 0x0112 && Word(tiff + at + 2, little) == 3) {
      const int value = Word(tiff + at + 8, little);
      return value >= 1 && value <= 8 ? value : 1;
    }
  }
  return 1;
}

// The picture turned upright as its orientation says.
RgbImage Oriented(RgbImage src, int orientation) {
  if (orientation <= 1 || orientation > 8) return src;
  const int w = src.width, h = src.height;
  const bool turned = orientation >= 5;
  RgbImage out;
  out.width = turned ? h : w;
  out.height = turned ? w : h;
  out.rgb.resize(src.rgb.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = h - 1 - x; break;
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;
        case 8: sx = w - 1 - y, sy = x; break;
      }
      std::memcpy(out.rgb.data() + (size_t(y) * out.width + x) * 3, src.At(sx, sy), 3);
    }
  return out;
}

// Out of line, so that nothing with a destructor is made in the frame that the jump
// returns to (ReadJpeg's).
[[gnu::noinline]] void Allocate(std::vector<uint8_t>& v, size_t n) { v.resize(n); }
[[gnu::noinline]] bool Fits(uint64_t w, uint64_t h, const Limits& limits) { return SizeProblem(w, h, limits).empty(); }
[[gnu::noinline]] void FromCmyk(const uint8_t* line, int width, bool adobe, uint8_t* dst) {
  // Adobe's files store the inks inverted.
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = line + x * 4;
    for (int c = 0; c < 3; ++c)
      dst[x * 3 + c] = adobe ? uint8_t(p[c] * p[3] / 255) : uint8_t((255 - p[c]) * (255 - p[3]) / 255);
  }
}

enum class JpegOutcome { kRead, kFailed, kTooBig };

// The library's part, between its jump point and its end: plain data and calls only.
JpegOutcome ReadJpeg(Bytes bytes, const Limits& limits, JpegErrors& errors, Decoded& out,
                     std::vector<uint8_t>& row, int& orientation) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFailed;
  errors.manager.emit_message = JpegWarning;
  errors.progress.progress_monitor = JpegProgress;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return JpegOutcome::kFailed;
  }
  jpeg_create_decompress(&info);
  info.progress = &errors.progress;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  out.fileWidth = int(info.image_width);
  out.fileHeight = int(info.image_height);
  if (!Fits(info.image_width, info.image_height, limits)) {
    jpeg_destroy_decompress(&info);
    return JpegOutcome::kTooBig;
  }
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && orientation == 1) orientation = ExifOrientation(m->data, m->data_length);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = 1;
  const unsigned reach = unsigned(std::max(limits.reduceTo, 0));
  for (unsigned denom : {8u, 4u, 2u}) {
    if (reach > 0 && (info.image_width + denom - 1) / denom >= reach &&
        (info.image_height + denom - 1) / denom >= reach) {
      info.scale_denom = denom;
      break;
    }
  }
  jpeg_start_decompress(&info);
  RgbImage& image = out.image;
  image.width = int(info.output_width);
  image.height = int(info.output_height);
  Allocate(image.rgb, size_t(image.width) * size_t(image.height) * 3);
  Allocate(row, size_t(info.output_width) * size_t(info.output_components));
  while (info.output_scanline < info.output_height) {
    uint8_t* line = row.data();
    const size_t y = info.output_scanline;
    if (jpeg_read_scanlines(&info, &line, 1) != 1) break;
    uint8_t* dst = image.rgb.data() + y * size_t(image.width) * 3;
    if (cmyk) FromCmyk(line, image.width, info.saw_Adobe_marker, dst);
    else std::memcpy(dst, line, size_t(image.width) * 3);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return JpegOutcome::kRead;
}

void DecodeJpeg(Bytes bytes, const Limits& limits, Decoded& out) {
  JpegErrors errors{};
  std::vector<uint8_t> row;
  int orientation = 1;
  switch (ReadJpeg(bytes, limits, errors, out, row, orientation)) {
    case JpegOutcome::kFailed:
      out.error = std::string("image JPEG illisible (") + errors.message + ")";
      out.image = {};
      return;
    case JpegOutcome::kTooBig:
      out.error = SizeProblem(uint64_t(out.fileWidth), uint64_t(out.fileHeight), limits);
      out.image = {};
      return;
    case JpegOutcome::kRead:
      break;
  }
  out.image = Oriented(std::move(out.image), orientation);
}

// ---- GIF

struct GifSource {
  const uint8_t* at;
  size_t left;
};
int ReadGif(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const size_t n = std::min(source->left, size_t(wanted > 0 ? wanted : 0));
  std::memcpy(buffer, source->at, n);
  source->at += n;
  source->left -= n;
  return int(n);
}

// The first picture of the file (an animation's first frame) on its screen.
void DecodeGif(Bytes bytes, const Limits& limits, Decoded& out) {
  GifSource source{bytes.data(), bytes.size()};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadGif, &error);
  if (!gif) {
    out.error = std::string("image GIF illisible (") + GifErrorString(error) + ")";
    return;
  }
  auto fail = [&](const std::string& why) {
    out.error = why;
    out.image = {};
    DGifCloseFile(gif, &error);
  };
  out.fileWidth = gif->SWidth;
  out.fileHeight = gif->SHeight;
  if (std::string why = SizeProblem(uint64_t(std::max(gif->SWidth, 0)), uint64_t(std::max(gif->SHeight, 0)), limits);
      !why.empty())
    return fail(why);
  RgbImage& image = out.image;
  image.width = gif->SWidth;
  image.height = gif->SHeight;
  image.rgb.assign(size_t(image.width) * size_t(image.height) * 3, 255);
  int transparent = -1;
  std::vector<GifPixelType> line;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return fail(std::string("image GIF abîmée (") + GifErrorString(gif->Error) + ")");
    if (type == TERMINATE_RECORD_TYPE) return fail("le fichier GIF ne contient aucune image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return fail("image GIF abîmée");
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
      while (ext)
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return fail("image GIF abîmée");
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return fail("image GIF abîmée");
    const GifImageDesc& desc = gif->Image;
    if (std::string why = SizeProblem(uint64_t(std::max(desc.Width, 0)), uint64_t(std::max(desc.Height, 0)), limits);
        !why.empty())
      return fail(why);
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours) return fail("image GIF sans couleurs");
    line.resize(size_t(desc.Width));
    // Interlaced rows come in four passes.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = desc.Interlace ? kStart[pass] : 0, step = desc.Interlace ? kStep[pass] : 1;
      for (int y = start; y < desc.Height; y += step) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
          return fail(std::string("image GIF abîmée (") + GifErrorString(gif->Error) + ")");
        const int sy = desc.Top + y;
        if (sy < 0 || sy >= image.height) continue;
        for (int x = 0; x < desc.Width; ++x) {
          const int sx = desc.Left + x, index = line[size_t(x)];
          if (sx < 0 || sx >= image.width || index == transparent || index >= colours->ColorCount) continue;
          uint8_t* p = image.rgb.data() + (size_t(sy) * size_t(image.width) + size_t(sx)) * 3;
          p[0] = colours->Colors[index].Red;
          p[1] = colours->Colors[index].Green;
          p[2] = colours->Colors[index].Blue;
        }
      }
    }
    DGifCloseFile(gif, &error);
    return;
  }
}

// ---- WebP

void DecodeWebp(Bytes bytes, const Limits& limits, Decoded& out) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) {
    out.error = "lecteur WebP indisponible";
    return;
  }
  if (WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK) {
    out.error = "image WebP illisible";
    return;
  }
  out.fileWidth = config.input.width;
  out.fileHeight = config.input.height;
  if (config.input.has_animation) {
    out.error = "image WebP animée : enregistrez-en une image fixe (PNG ou JPEG)";
    return;
  }
  if (std::string why = SizeProblem(uint64_t(std::max(config.input.width, 0)),
                                    uint64_t(std::max(config.input.height, 0)), limits);
      !why.empty()) {
    out.error = why;
    return;
  }
  const int w = config.input.width, h = config.input.height;
  const int factor = limits.reduceTo > 0 ? std::min(w, h) / limits.reduceTo : 1;
  if (factor >= 2) {
    config.options.use_scaling = 1;
    config.options.scaled_width = (w + factor - 1) / factor;
    config.options.scaled_height = (h + factor - 1) / factor;
  }
  config.output.colorspace = MODE_RGBA;
  if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    out.error = "image WebP abîmée";
    return;
  }
  const WebPRGBABuffer& rgba = config.output.u.RGBA;
  out.image.width = config.output.width;
  out.image.height = config.output.height;
  out.image.rgb.resize(size_t(out.image.width) * size_t(out.image.height) * 3);
  for (int y = 0; y < out.image.height; ++y)
    OverWhite(rgba.rgba + size_t(y) * size_t(rgba.stride), out.image.width,
              out.image.rgb.data() + size_t(y) * size_t(out.image.width) * 3);
  WebPFreeDecBuffer(&config.output);
}

// ---- BMP

void DecodeBmp(Bytes bytes, const Limits& limits, Decoded& out) {
  int w = 0, h = 0;
  if (!BmpSize(bytes, w, h)) {
    out.error = "image BMP illisible";
    return;
  }
  out.fileWidth = w;
  out.fileHeight = h;
  if (std::string why = SizeProblem(uint64_t(w), uint64_t(h), limits); !why.empty()) {
    out.error = why;
    return;
  }
  std::vector<uint8_t> rgba;
  if (!BmpPixels(bytes, w, h, rgba)) {
    out.error = "image BMP abîmée ou d'une sorte qui n'est pas lue";
    return;
  }
  out.image.width = w;
  out.image.height = h;
  out.image.rgb.resize(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    OverWhite(rgba.data() + size_t(y) * size_t(w) * 4, w, out.image.rgb.data() + size_t(y) * size_t(w) * 3);
}

}  // namespace

Format Sniff(Bytes b) {
  if (StartsWith(b, 0, "\x89PNG\r\n\x1a\n")) return Format::kPng;
  if (StartsWith(b, 0, "\xFF\xD8\xFF")) return Format::kJpeg;
  if (StartsWith(b, 0, "GIF87a") || StartsWith(b, 0, "GIF89a")) return Format::kGif;
  if (StartsWith(b, 0, "RIFF") && StartsWith(b, 8, "WEBP")) return Format::kWebp;
  if (StartsWith(b, 0, "BM")) return Format::kBmp;
  if (StartsWith(b, 4, "ftyp"))
    for (std::string_view brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis"})
      if (StartsWith(b, 8, brand)) return Format::kHeif;
  return Format::kUnknown;
}

std::string_view FormatName(Format format) {
  switch (format) {
    case Format::kPng: return "PNG";
    case Format::kJpeg: return "JPEG";
    case Format::kGif: return "GIF";
    case Format::kBmp: return "BMP";
    case Format::kWebp: return "WebP";
    case Format::kHeif: return "HEIF";
    case Format::kUnknown: break;
  }
  return "inconnu";
}

Decoded Decode(Bytes bytes, const Limits& limits) {
  Decoded out;
  if (bytes.size() > limits.maxBytes) {
    out.error = "le fichier est trop gros (" + std::to_string(bytes.size() / (1 << 20)) +
                " Mo) : " + std::to_string(limits.maxBytes >> 20) + " Mo au plus";
    return out;
  }
  out.format = Sniff(bytes);
  switch (out.format) {
    case Format::kPng: DecodePng(bytes, limits, out); break;
    case Format::kJpeg: DecodeJpeg(bytes, limits, out); break;
    case Format::kGif: DecodeGif(bytes, limits, out); break;
    case Format::kWebp: DecodeWebp(bytes, limits, out); break;
    case Format::kBmp: DecodeBmp(bytes, limits, out); break;
    case Format::kHeif:
      out.error = "les photos HEIF/HEIC (celles des iPhone) ne sont pas lues : sur le téléphone, "
                  "choisissez le format « Le plus compatible » (Réglages, Appareil photo, Formats) "
                  "ou envoyez la photo en JPEG";
      break;
    case Format::kUnknown:
      out.error = bytes.empty() ? "le fichier est vide"
                                : "ce fichier n'est pas une image lue ici : il faut une image PNG, "
                                  "JPEG, GIF, BMP ou WebP";
      break;
  }
  if (!out.ok()) out.image = {};
  return out;
}

std::vector<uint8_t> EncodePng(const RgbImage& image) {
  if (image.width < 1 || image.height < 1 || image.rgb.size() != size_t(image.width) * size_t(image.height) * 3)
    return {};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgb.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace images
