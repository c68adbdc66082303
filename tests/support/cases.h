// Tables of cases for a function of one input: each case is an input and the result it
// must give, and a failure shows the input, so that a table needs no loop or message of
// its own.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

namespace test_support {

template <class In, class Out>
struct Case {
  In in;
  Out out;
};

template <class In, class Out, class F>
void ExpectResults(F f, std::initializer_list<Case<In, Out>> cases) {
  for (const Case<In, Out>& c : cases)
    EXPECT_EQ(f(c.in), c.out) << "for " << ::testing::PrintToString(c.in);
}

}  // namespace test_support
