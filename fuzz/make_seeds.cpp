// Writes the binary seeds of the corpus: PCX and XGF pictures made with the project's
// picture writers, score files made from the toolkit's own record layout, and small
// pictures of the formats the workshop reads, made by their libraries' own encoders.
//   fuzz_make_seeds CORPUS_DIR      (fills CORPUS_DIR/pcx, /xgf, /score and /image)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/images/tests/test_images.h"
#include "platform/text/cp437.h"
#include "toolkit/shell/score_file.h"
#include "tools/pictures/pcx_writer.h"
#include "tools/pictures/xgf_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The remainder keeps every value below `colours`, so the picture fits the depth it is encoded in.
// With 16 colours the first row starts 0, 7, 14, 5, which leaves no long runs of one value.
pictures::IndexedImage Pattern(int w, int h, int colours) {
  pictures::IndexedImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Set(x, y, uint8_t((x * 7 + y * 3) % colours));
  return image;
}

// An empty `bytes` counts as a failed encoding and is reported like a failed write, so no empty
// seed is left behind.
bool Save(const std::filesystem::path& file, const Bytes& bytes) {
  std::filesystem::create_directories(file.parent_path());
  const bool ok = !bytes.empty() && pictures::SaveBytes(file.string(), bytes);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", file.c_str());
  return ok;
}

template <class Array>
void Append(Bytes& out, const Array& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

tk::ScoreRecord Record(std::string_view exercise, std::string_view program, int attempts,
                       int best) {
  tk::ScoreRecord r;
  r.exercise = exercise;
  r.program = program;
  r.attempts = int16_t(attempts);
  r.best = int16_t(best);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage : fuzz_make_seeds CORPUS_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  bool ok = true;

  ok &= Save(dir / "pcx" / "16colours.pcx", pictures::EncodePcx16(Pattern(9, 3, 16)));
  ok &= Save(dir / "pcx" / "corner.pcx", pictures::EncodePcx16(Pattern(12, 4, 16), {632, 476}));
  ok &= Save(dir / "pcx" / "256colours.pcx", pictures::EncodePcx256(Pattern(5, 2, 256)));
  ok &= Save(dir / "pcx" / "mono.pcx", pictures::EncodePcxPacked(Pattern(10, 2, 2), 1));
  ok &= Save(dir / "pcx" / "cga.pcx", pictures::EncodePcxPacked(Pattern(7, 3, 4), 2, {4, 1}));

  ok &= Save(dir / "xgf" / "pixel.xgf", pictures::EncodeXgfBlock(Pattern(1, 1, 16)));
  const std::vector<pictures::IndexedImage> two = {Pattern(9, 2, 16), Pattern(3, 3, 16)};
  ok &= Save(dir / "xgf" / "two_blocks.xgf", pictures::EncodeXgf(two));
  ok &= Save(dir / "xgf" / "wide.xgf", pictures::EncodeXgfBlock(Pattern(17, 4, 16)));

  tk::PupilHeader pupil;
  pupil.surname = "Dupont";
  pupil.firstName = "Léa"_cp;
  pupil.className = "CM2";
  Bytes header;
  Append(header, pupil.ToBytes());
  ok &= Save(dir / "score" / "header_only.sco", header);
  Bytes full = header;
  Append(full, Record("addition", "TRIALIEN", 3, 80).ToBytes());
  Append(full, Record("", "FRACTION", 12, 100).ToBytes());
  Append(full, Record("x", "PROG", -1, -5).ToBytes());
  ok &= Save(dir / "score" / "three_records.sco", full);
  Bytes partial = header;
  Append(partial, Record("tables", "TRIALIEN", 1, 5).ToBytes());
  partial.insert(partial.end(), 10, 0x41);  // a record cut short
  ok &= Save(dir / "score" / "partial_record.sco", partial);
  Bytes overlong = full;
  overlong[0] = 0xFF;                  // surname longer than its field
  overlong[53 + 9] = 0xFF;             // program of the first record too
  ok &= Save(dir / "score" / "long_lengths.sco", overlong);
  ok &= Save(dir / "score" / "short.sco", Bytes(header.begin(), header.begin() + 40));

  // One small picture of each format the workshop reads.
  const std::vector<uint8_t> rgb = test_images::Pattern(12, 8);
  ok &= Save(dir / "image" / "pattern.png", test_images::Png(12, 8, rgb));
  ok &= Save(dir / "image" / "pattern.jpg", test_images::Jpeg(12, 8, rgb));
  ok &= Save(dir / "image" / "progressive.jpg", test_images::Jpeg(24, 16, test_images::Pattern(24, 16), true));
  ok &= Save(dir / "image" / "pattern.webp", test_images::Webp(12, 8, rgb));
  ok &= Save(dir / "image" / "pattern.gif", test_images::Gif(12, 8, false, true));
  ok &= Save(dir / "image" / "interlaced.gif", test_images::Gif(12, 9, true, false));
  ok &= Save(dir / "image" / "pattern.bmp", test_images::Bmp(12, 8, rgb));
  return ok ? 0 : 1;
}
