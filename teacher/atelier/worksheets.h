// Printable worksheets (fiches) of the teacher's exercises, for a class short of computers:
// self-contained HTML pages (style inline, pictures inside, no script) with A4 print
// styles, in the class report's look, printed from the browser's print dialog.
//   - a matching exercise: the two sides in columns shuffled apart, a dot beside each
//     text to join with a line, the answer key on a page of its own;
//   - a series: each exercise's picture, its question and a fraction to fill in (two
//     boxes and the bar), the answer key on a page of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/images/image_decode.h"
#include "teacher/atelier/drafts.h"

namespace atelier {

// The most pairs one A4 sheet holds; an exercise with more gets that many drawn.
inline constexpr size_t kSheetPairs = 15;

// `seed` chooses the draw and the order of the columns (another seed, another sheet).
std::string MatchingSheet(const MatchingDraft& draft, uint32_t seed);

// `pictures[i]`: the PNG of exercise i's picture, empty when it was not found or read.
std::string SeriesSheet(const SeriesDraft& draft, const std::vector<std::vector<uint8_t>>& pictures);

// A picture of the kind fraction shows (16 colours in 4 planes, run-length coded), in the
// colours its header gives (version 5) or the standard ones; none for anything else.
std::optional<images::RgbImage> ReadPcx16(std::span<const uint8_t> bytes);

// Bytes as base64, for a data: address.
std::string Base64(const std::vector<uint8_t>& bytes);

}  // namespace atelier
