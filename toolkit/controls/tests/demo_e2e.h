// Shared by the end-to-end tests of the controls (dialogs, lists, radio buttons): run a demo
// program with a script in a fresh directory, and read back what it said, showed and left.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "toolkit/controls/tests/backdrop.h"

namespace demo_e2e {

struct Demo {
  e2e::RunResult run;
  std::vector<std::string> said;  // the program's `name=value` lines, in order
};

inline Demo RunDemo(const std::string& program, const e2e::TempDir& dir,
                    const std::string& script, const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {}) {
  dir.Write("script.txt", script);
  std::vector<std::string> all{"--script=script.txt", "--seed=1"};
  all.insert(all.end(), args.begin(), args.end());
  Demo d;
  d.run = e2e::Run(program, all, dir.path(), env);
  std::istringstream lines(d.run.out);
  for (std::string line; std::getline(lines, line);)
    if (line != "done=1") d.said.push_back(line);
  return d;
}

// The demos paint every pixel in a colour of its position before they open anything.
inline uint8_t BackdropAt(int x, int y) { return tk::fixture::BackdropColour(x, y); }

// Pixels outside (l, t)-(r, b) that are not the backdrop.
inline int WrongOutside(const e2e::Screenshot& img, int l, int t, int r, int b) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if ((x < l || x > r || y < t || y > b) && img.At(x, y) != BackdropAt(x, y)) ++n;
  return n;
}
inline int WrongAnywhere(const e2e::Screenshot& img) { return WrongOutside(img, 0, 0, -1, -1); }

inline e2e::Screenshot Shot(const e2e::TempDir& dir, const std::string& name) {
  e2e::Screenshot img;
  EXPECT_TRUE(e2e::ReadPng(dir / name, img)) << name;
  return img;
}

inline e2e::Dump DumpOf(const e2e::TempDir& dir, const std::string& name) {
  e2e::Dump d;
  EXPECT_TRUE(e2e::ReadDump(dir / name, d)) << name;
  return d;
}

}  // namespace demo_e2e
