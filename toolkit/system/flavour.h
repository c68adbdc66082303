// The two programs want a few toolkit behaviours of their own; each main routine picks
// its flavour before it constructs its application.
#pragma once

namespace tk {

enum class Flavour { Trialien, Fraction };

void SetFlavour(Flavour f);
Flavour flavour();
inline bool IsTrialien() { return flavour() == Flavour::Trialien; }
inline bool IsFraction() { return flavour() == Flavour::Fraction; }

}  // namespace tk
