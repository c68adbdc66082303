// How far apart two colours are for the eye: the luminance contrast of text against its
// background, and the CIE 1976 colour difference, also as seen with one kind of cone
// missing (simulated after Machado, Oliveira and Fernandes, 2009, full severity).
#pragma once

#include <cstdint>

namespace figures {

enum class Vision { kNormal, kDeuteranopia, kProtanopia, kTritanopia };
constexpr Vision kVisions[] = {Vision::kNormal, Vision::kDeuteranopia, Vision::kProtanopia,
                               Vision::kTritanopia};
const char* VisionName(Vision v);

// 1 to 21 (the ratio of relative luminances, each + 0.05).
double Contrast(uint32_t a, uint32_t b);
// ΔE*ab between the two colours as seen with `vision`.
double DeltaE(uint32_t a, uint32_t b, Vision vision = Vision::kNormal);

}  // namespace figures
