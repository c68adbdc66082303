#include "platform/text/csv.h"

#include <gtest/gtest.h>

#include <string>

namespace csv {
namespace {

TEST(CsvField, QuotesAndGuardsWhatASpreadsheetWouldMisread) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"Zoé", "Zoé"},
      {"a;b", "\"a;b\""},
      {"dit \"oui\"", "\"dit \"\"oui\"\"\""},
      {" Léa", "\" Léa\""},
      {"Léa ", "\"Léa \""},
      {"deux\nlignes", "\"deux\nlignes\""},
      {"=SOMME(A1)", "\"'=SOMME(A1)\""},
      {"+33", "\"'+33\""},
      {"-1", "\"'-1\""},
      {"@x", "\"'@x\""},
      {"\tx", "\"'\tx\""},
      {"\rx", "\"'\rx\""},
      {"a=b", "a=b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Field(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace csv
