// Random and mutated texts: EvaluateText always returns, leaves no fault pending and
// nothing allocated, and a failure always comes with the value 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fraction/evaluator/evaluator.h"
#include "fraction/evaluator/parser.h"
#include "fraction/evaluator/tests/test_support.h"
#include "platform/text/cp437.h"
#include "toolkit/system/random.h"

namespace {

using namespace eval;
using eval_test::Shown;

// The tests differ only in how they make their texts; Check holds the properties. The generator is
// a member and each test gets a new fixture, so each starts from the same point of the sequence,
// whatever ran before it.
class Fuzz : public eval_test::EvaluatorTest {
 protected:
  // A failed ASSERT leaves only this function, so the loops that call it ask HasFatalFailure and
  // stop at the first bad text.
  void Check(const std::string& text) {
    tk::SetRandomSeed(1);
    Evaluation e = EvaluateText(text);
    ASSERT_EQ(pendingError, 0) << Shown(text);
    ASSERT_EQ(tk::BytesInUse(), baseline_) << Shown(text);
    // parseError is shared state that the next EvaluateText may change, so it is examined before
    // the second evaluation.
    const uint8_t known[] = {kParseOk, kParseUnexpectedEnd, kParseMissingParenthesis,
                             kParseUnknownName, kParseBadNumber, kParseBadCharacter};
    ASSERT_NE(std::find(std::begin(known), std::end(known), parseError), std::end(known))
        << Shown(text) << " parse error " << int(parseError);
    ASSERT_TRUE(!e.failed || e.value.IsZero()) << Shown(text);
    // The reverse does not hold: 1/0 parses well and still fails, by its division.
    ASSERT_TRUE(parseError == kParseOk || e.failed) << Shown(text);
    // The same text gives the same result (the generator reseeded for HASARD).
    tk::SetRandomSeed(1);
    Evaluation again = EvaluateText(text);
    ASSERT_EQ(again.failed, e.failed) << Shown(text);
    ASSERT_EQ(again.value.bytes(), e.value.bytes()) << Shown(text);
  }
  // A fixed seed, so that a failing text comes up again on the next run.
  std::mt19937 rng{20240611};
  // Gives 0 to n - 1. n must not be 0, since n - 1 would wrap around to the largest size.
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
};

// Pieces that the language knows, so that random texts often get deep into the grammar.
const std::vector<std::string> kPieces = {
    "0", "1", "2", "9", "12", ".", "5.", "E", "e", "E-", "E+3", "E99", "+", "-", "*", "/",
    "^", "(", ")", " ", "  ", std::string("²"_cp), "PI", "pi", "RAC", "CAR", "SIN", "COS",
    "TAN", "ENT", "FRAC", "ABS", "HASARD", "ARRONDI", "ARCSIN", "ARCCOS", "ARCTAN", "ARGSH",
    "ARGCH", "ARGTH", "EXP", "LN", "LOG", "SH", "CH", "TH", "X", ",", std::string("é"_cp),
    std::string("â"_cp), std::string("ç"_cp), "1E38", "1E-38", "0.5", "100", "99",
    std::string(1, '\0'), "\t", "\xFF",
};

TEST_F(Fuzz, RandomTexts) {
  for (int i = 0; i < 30000; ++i) {
    std::string text;
    size_t length = Pick(256);
    bool bytes = Pick(4) == 0;  // one text in four is raw bytes
    while (text.size() < length) {
      if (bytes) text += char(Pick(256));
      else text += kPieces[Pick(kPieces.size())];
    }
    // The last piece may run past the chosen length. Cutting it also yields broken words, such as
    // HAS from HASARD.
    text.resize(length);
    Check(text);
    if (HasFatalFailure()) return;
  }
}

TEST_F(Fuzz, MutatedValidTexts) {
  // These parse, but some fault when computed, as 1/0 and 9E37*9E37 do, so mutations start from
  // both outcomes.
  const std::vector<std::string> seeds = {
      "3", "2*3", "12/2", "RAC(16)", "2PI^2", "2^3^2", "-2^2", "(1+2)(3+4)", "ARRONDI(-2.5)",
      "1/0 + RAC(-1)", "2*EXP(1)", "ARGSH(-1)", "HASARD(10)+ENT(2.7)", "LOG(1000)/3",
      std::string("-3²+(1+2)²"_cp), "TH(1)*CH(2)-SH(0.5)", "ARCCOS(-1)+ARCSIN(0.5)",
      "2.5E-3*1e+2", "((((1))))", "9E37*9E37", "EXP(88)", "2^99", "(-2)^0.5",
  };
  for (int i = 0; i < 30000; ++i) {
    std::string text = seeds[Pick(seeds.size())];
    for (size_t m = Pick(6) + 1; m > 0; --m) {
      // May be one past the last character, which lets an insertion append; erasing and
      // overwriting therefore test the position first.
      size_t at = text.empty() ? 0 : Pick(text.size() + 1);
      switch (Pick(5)) {
        case 0: text.insert(at, kPieces[Pick(kPieces.size())]); break;
        case 1: if (at < text.size()) text.erase(at, 1 + Pick(3)); break;
        case 2: if (at < text.size()) text[at] = char(Pick(256)); break;
        case 3: text += seeds[Pick(seeds.size())]; break;
        // With "2*3" and a position of 2 this gives "2*2*3".
        case 4: text = text.substr(0, at) + text; break;  // repeat a prefix
      }
    }
    // Appended seeds and repeated prefixes can outgrow the 255 characters that count; cutting here
    // keeps the mutations at the end in play.
    if (text.size() > 255) text.resize(255);
    Check(text);
    if (HasFatalFailure()) return;
  }
}

TEST_F(Fuzz, DeepAndLongTexts) {
  // Most of these fill or nearly fill the 255 characters with one construct, to drive nesting,
  // sign chains, powers or digits as far as a text allows. The chain of 9E37 overflows at its
  // first product, so the remaining ones run with a fault pending. The two texts of 1000 check
  // that the excess does no harm.
  const std::string cases[] = {
      std::string(255, '('),
      std::string(127, '(') + "1" + std::string(127, ')'),
      std::string(254, '-') + "1",
      std::string(254, '+') + "1",
      [] { std::string s; while (s.size() < 253) s += "2^"; return s + "1"; }(),
      [] { std::string s; while (s.size() < 250) s += "RAC("; return s; }(),
      [] { std::string s; while (s.size() < 250) s += "1+"; return s + "1"; }(),
      [] { std::string s; while (s.size() < 250) s += "9E37*"; return s + "9"; }(),
      [] { std::string s; while (s.size() < 250) s += "3"; s += std::string("²"_cp); return s; }(),
      std::string(255, '9'),
      std::string(255, 'A'),
      std::string(255, ' '),
      std::string(255, '\0'),
      std::string(1000, '('),   // longer than a counted text: only 255 characters count
      std::string(1000, '1'),
  };
  for (const std::string& text : cases) {
    Check(text);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
