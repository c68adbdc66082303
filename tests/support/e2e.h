// Support for end-to-end tests: run a real program in a temporary directory, read what it
// showed (screenshots as palette indices, the view dump) and what it wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/screen.h"
#include "tests/support/temp_dir.h"

namespace e2e {

namespace fs = std::filesystem;

// A fresh directory, removed at the end of the test.
using test_support::TempDir;

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

// Runs `program` with `args` in `dir`, with the environment plus `env` (NAME=value; a
// value of "-" removes the variable). Ends it after `timeoutSeconds`.
RunResult Run(const fs::path& program, const std::vector<std::string>& args, const fs::path& dir,
              const std::vector<std::string>& env = {}, int timeoutSeconds = 60);

// Runs a program of the suite headless with a script written into the directory.
RunResult RunScript(const std::string& program, const std::string& script, const TempDir& dir,
                    std::vector<std::string> args = {}, int seed = 1);

fs::path ProgramPath(const std::string& program);  // build/bin/program

// A headless run's screenshot read back as colour indices, with its palette.
using test_support::Screenshot;
using Image = Screenshot;  // its name in tests written before it was shared
bool ReadPng(const fs::path& file, Screenshot& image);

// A small JSON reader, enough for the view dump.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  const Json& operator[](const std::string& key) const;
  const Json& operator[](size_t i) const { return items.at(i); }
  bool Has(const std::string& key) const { return fields.count(key) != 0; }
  int Int() const { return int(number); }
  std::string Str() const { return string; }
};
bool ParseJson(const std::string& text, Json& out);

// Views of the dump, flattened in tree order.
struct DumpView {
  std::string type, title, caption, text, message, tag;
  std::vector<std::string> lines;
  int x = 0, y = 0, w = 0, h = 0;
  bool active = false, drawn = false;
  int pressed = -1;
};
struct Dump {
  int width = 0, height = 0;
  std::vector<DumpView> views;
  // The first view whose type is `type` (empty: any) and whose caption, title, text or
  // message contains `text`; nullptr if none.
  const DumpView* Find(const std::string& type, const std::string& text = "") const;
  std::vector<const DumpView*> All(const std::string& type) const;
};
bool ReadDump(const fs::path& file, Dump& dump);

}  // namespace e2e
