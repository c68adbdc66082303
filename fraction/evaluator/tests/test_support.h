// Shared helpers of the evaluator tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "fraction/evaluator/guard.h"
#include "fraction/evaluator/real48.h"
#include "platform/text/cp437.h"
#include "toolkit/system/memory.h"

namespace eval {

// gtest shows six-byte reals as their value and bytes.
inline void PrintTo(const Real48& r, std::ostream* os) {
  char text[80];
  const auto& b = r.bytes();
  std::snprintf(text, sizeof text, "%.17g [%02X %02X %02X %02X %02X %02X]", r.ToDouble(), b[0],
                b[1], b[2], b[3], b[4], b[5]);
  *os << text;
}

}  // namespace eval

namespace eval_test {

// A double that is known to be a six-byte real (small integers, halves, ...).
inline eval::Real48 R(double x) {
  eval::Outcome o = eval::FromDouble(x);
  EXPECT_EQ(o.fault, eval::kNoFault) << x;
  EXPECT_EQ(o.value.ToDouble(), x) << x << " is not a six-byte real";
  return o.value;
}

// Text for a failure message: code page 437 shown in UTF-8, control bytes as \xNN.
inline std::string Shown(std::string_view text) {
  std::string out = "'";
  for (unsigned char c : text) {
    if (c >= 32 && c != 127) {
      out += cp437::ToUtf8(std::string_view(reinterpret_cast<const char*>(&c), 1));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "'";
}

// Every test starts and ends with no fault pending and no block of the allocation service
// in use that it did not find.
class EvaluatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eval::pendingError = 0;
    tk::SetMemoryBudget(std::nullopt);
    baseline_ = tk::BytesInUse();
  }
  void TearDown() override {
    tk::SetMemoryBudget(std::nullopt);
    EXPECT_EQ(tk::BytesInUse(), baseline_) << "blocks left allocated";
    eval::pendingError = 0;
  }
  size_t baseline_ = 0;
};

}  // namespace eval_test
