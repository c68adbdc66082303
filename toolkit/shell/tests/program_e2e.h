// Support for the end-to-end tests of the programs built on the shell: every run starts
// from scratch in a fresh temporary directory holding the scenario's files, so a script
// can be replayed up to a point, its dump read to find what is shown, and replayed again
// with a click at the centre of what was found.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "tests/support/score_bytes.h"
#include "toolkit/shell/journal.h"

namespace shell_e2e {

namespace fs = std::filesystem;

struct Outcome {
  e2e::RunResult run;
  std::unique_ptr<e2e::TempDir> dir;
  fs::path cwd;  // where the program ran
  e2e::Dump dump;  // of "dump shown.json", when the script wrote one
  bool dumped = false;

  std::string Read(const std::string& name) const { return dir->Read(name); }
  bool Has(const std::string& name) const { return fs::exists(dir->path() / name); }
};

// Each program takes its exercise file from a parameter before the last one (trialien
// would otherwise ask for it before the pupil): the scenarios name a bundled one first,
// and "/VGA" keeps a parameter after it when the scenario gives none.
inline std::vector<std::string> WithExercise(const std::string& program,
                                             std::vector<std::string> args) {
  args.insert(args.begin(), program == "trialien" ? "addition" : "FRACTION.DAT");
  if (args.size() == 1) args.push_back("/VGA");
  return args;
}

class Scenario {
 public:
  explicit Scenario(std::string program, std::vector<std::string> args = {})
      : program_(std::move(program)), args_(std::move(args)) {}

  // A file of the fresh directory (a path relative to it; folders are made).
  void Give(const std::string& name, const std::string& bytes) { files_[name] = bytes; }
  // The program runs in that folder of the fresh directory ("" : the directory itself).
  void RunIn(const std::string& folder) { folder_ = folder; }
  // "{top}" in a parameter stands for the fresh directory's full path.
  void SetArgs(std::vector<std::string> args) { args_ = std::move(args); }

  Outcome Play(const std::string& script) const {
    Outcome o;
    o.dir = std::make_unique<e2e::TempDir>();
    for (const auto& [name, bytes] : files_) {
      fs::create_directories((o.dir->path() / name).parent_path());
      o.dir->Write(name, bytes);
    }
    o.cwd = o.dir->path() / folder_;
    fs::create_directories(o.cwd);
    std::vector<std::string> all{"--script=.script", "--seed=1"};
    for (std::string a : WithExercise(program_, args_)) {
      if (auto at = a.find("{top}"); at != std::string::npos) a.replace(at, 5, o.dir->path().string());
      all.push_back(a);
    }
    {
      std::ofstream out(o.cwd / ".script", std::ios::binary);
      out << script;
    }
    o.run = e2e::Run(e2e::ProgramPath(program_), all, o.cwd);
    fs::path dumpFile = o.cwd / "shown.json";
    if (fs::exists(dumpFile)) {
      o.dumped = e2e::ReadDump(dumpFile, o.dump);
      fs::remove(dumpFile);
    }
    fs::remove(o.cwd / ".script");
    return o;
  }

  // What is shown once the script has run (the program is then still running).
  e2e::Dump ShownAfter(const std::string& script) const {
    Outcome o = Play(script + "dump shown.json\n");
    EXPECT_TRUE(o.dumped) << "no dump after:\n" << script << o.run.err;
    return o.dump;
  }

 private:
  std::string program_;
  std::vector<std::string> args_;
  std::map<std::string, std::string> files_;
  std::string folder_;
};

// The script line that clicks at the centre of the view of that type showing that text.
inline std::string ClickOn(const e2e::Dump& dump, const std::string& type,
                           const std::string& text) {
  const e2e::DumpView* v = dump.Find(type, text);
  EXPECT_NE(v, nullptr) << "nothing of type " << type << " shows \"" << text << "\"";
  if (!v) return "# not found: " + text + "\n";
  return "click " + std::to_string(v->x + v->w / 2) + " " + std::to_string(v->y + v->h / 2) + "\n";
}

// A score file holding only its pupil (UTF-8 texts of the test turned into code page 437
// by the caller).
inline std::string PupilFile(const std::string& surname, const std::string& firstName,
                             const std::string& className) {
  return test_support::HeaderBytes(surname, firstName, className);
}

// The entries of a journal's bytes, which must be its names of fields and then whole,
// readable lines only.
inline std::vector<tk::JournalEntry> JournalEntries(const std::string& bytes) {
  std::vector<tk::JournalEntry> entries;
  EXPECT_EQ(bytes.substr(0, tk::kJournalHeader.size()), tk::kJournalHeader);
  size_t at = bytes.find('\n');
  while (at != std::string::npos && at + 1 < bytes.size()) {
    size_t end = bytes.find('\n', at + 1);
    EXPECT_NE(end, std::string::npos) << "a line without its end";
    if (end == std::string::npos) break;
    tk::JournalEntry e;
    std::string why;
    EXPECT_TRUE(tk::ParseJournalLine(bytes.substr(at + 1, end - at - 1), e, why)) << why;
    entries.push_back(e);
    at = end;
  }
  return entries;
}

// The program started for a known pupil, ANNE (Jean Dupont, CE1).
inline Scenario KnownPupilAnne(const std::string& program) {
  Scenario s(program, {"ANNE"});
  s.Give("ANNE.sco", PupilFile("Dupont", "Jean", "CE1"));
  return s;
}

}  // namespace shell_e2e
