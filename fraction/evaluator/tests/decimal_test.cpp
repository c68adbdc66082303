// Number tokens: accepted forms, exact values, correct rounding near halfway points, range.
#include <gtest/gtest.h>

#include <string>

#include "fraction/evaluator/decimal.h"
#include "fraction/evaluator/tests/test_support.h"

namespace {

using eval::DecimalToReal;
using eval::Outcome;

TEST(Decimal, AcceptedFormsAndTheirValues) {
  struct Case {
    const char* text;
    double value;  // a six-byte real, so the comparison is exact
  } cases[] = {
      {"12", 12},         {"12.", 12},       {"12.5", 12.5},      {"1E3", 1000},
      {"2.5E-3", 0},      {"1e+2", 100},     {"0", 0},            {"007", 7},
      {"0.75", 0.75},     {"1.E3", 1000},    {"1E0", 1},          {"1e-0", 1},
      {"3E00000000000000000000000001", 30},  {"1099511627775", 1099511627775},
  };
  for (const Case& c : cases) {
    Outcome o = DecimalToReal(c.text);
    EXPECT_EQ(o.fault, eval::kNoFault) << c.text;
    if (std::string(c.text) == "2.5E-3")
      EXPECT_EQ(o.value, eval::FromDouble(0.0025).value) << c.text;
    else
      EXPECT_EQ(o.value.ToDouble(), c.value) << c.text;
  }
}

TEST(Decimal, RejectedForms) {
  const char* cases[] = {"", "1E", "1E+", "1e-", ".5", "+1", "-1", "1 ", " 1", "1,5",
                         "1.2.3", "1E2.5", "E3", "1EE3", "0x10", "1E+-3", "1d3"};
  for (const char* text : cases) {
    Outcome o = DecimalToReal(text);
    EXPECT_EQ(o.fault, eval::kInvalidFormat) << eval_test::Shown(text);
    EXPECT_TRUE(o.value.IsZero()) << eval_test::Shown(text);
  }
}

TEST(Decimal, Range) {
  struct Case {
    const char* text;
    uint16_t fault;
    double value;
  } cases[] = {
      {"1.7E38", eval::kNoFault, eval::FromDouble(1.7e38).value.ToDouble()},
      {"1.8E38", eval::kOverflow, 0},
      {"1E39", eval::kOverflow, 0},
      {"1E400", eval::kOverflow, 0},           // beyond even a double
      {"1E99999999999999999999", eval::kOverflow, 0},
      {"3E-39", eval::kNoFault, eval::FromDouble(3e-39).value.ToDouble()},
      {"2E-39", eval::kNoFault, 0},            // below the smallest magnitude: 0
      {"1E-400", eval::kNoFault, 0},
      {"0.00000000000000000000000000000000000000000000000001E10", eval::kNoFault, 0},
      {"0E99999999", eval::kNoFault, 0},
  };
  for (const Case& c : cases) {
    Outcome o = DecimalToReal(c.text);
    EXPECT_EQ(o.fault, c.fault) << c.text;
    EXPECT_EQ(o.value.ToDouble(), c.value) << c.text;
  }
}

// 2^40 + 1 lies exactly halfway between two six-byte reals, and so does the double nearest
// to a decimal a hair above or below it: only the exact decimal can tell the way.
TEST(Decimal, HalfwayCasesFollowTheExactDecimal) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1099511627777", 1099511627776},                     // a true tie: to even
      {"1099511627777.0000000000001", 1099511627778},       // above the halfway point
      {"1099511627776.9999999999999", 1099511627776},       // below it
      {"1099511627779", 1099511627780},                     // a true tie: to even, upward
      {"1099511627778.99999999999999999999999", 1099511627778},
      {"109951162777.70000000000000000000001E1", 1099511627778},
      {"0.0000000000000000000001099511627777000000000000001E34", 1099511627778},
  };
  for (const Case& c : cases) {
    Outcome o = DecimalToReal(c.text);
    EXPECT_EQ(o.fault, eval::kNoFault) << c.text;
    EXPECT_EQ(o.value.ToDouble(), c.value) << c.text;
  }
}

}  // namespace
