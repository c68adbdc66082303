#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "toolkit/system/events.h"

namespace tk {
namespace {

// The printer is ready only when its print command can be run.
TEST(PrinterTest, ReadyOnlyWhenThePrintCommandCanBeRun) {
  struct Case {
    std::string command;
    bool ready;
  } cases[] = {
      {"true", true},
      {"/bin/true", true},
      {"true --with words", true},
      {"/nonexistent/lp", false},
      {"no-such-print-command-here", false},
      {"/tmp", false},  // a directory is no program
      {"/etc/passwd", false},  // nor is a file that cannot be run
  };
  for (const auto& c : cases) {
    setenv("SUITE_PRINT_COMMAND", c.command.c_str(), 1);
    EXPECT_EQ(PrinterReady(), c.ready) << c.command;
  }
  unsetenv("SUITE_PRINT_COMMAND");
}

}  // namespace
}  // namespace tk
