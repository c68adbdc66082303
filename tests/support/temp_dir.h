// A temporary folder of its own for a test (other runs of the tests may go on beside),
// removed with everything in it at the end: the one such type of the tests.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace test_support {

// A path that is also its text, for the services that take one (std::string,
// std::string_view, const char*).
class Path : public std::filesystem::path {
 public:
  Path(std::filesystem::path p) : std::filesystem::path(std::move(p)) {}
  operator std::string_view() const { return native(); }
  friend std::string operator+(const Path& p, std::string_view text) {
    return p.native() + std::string(text);
  }
  friend std::string operator+(std::string_view text, const Path& p) {
    return std::string(text) + p.native();
  }
};

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "suite_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = Path(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Paths are ASCII, so the same in UTF-8 and code page 437. Empty when no folder could
  // be made.
  const Path& path() const { return path_; }
  Path operator/(const std::string& name) const { return path_ / name; }

  // `name` is a UTF-8 file-system name.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string full = *this / name;
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string MakeDir(const std::string& name) const {
    std::filesystem::create_directories(*this / name);
    return *this / name;
  }
  void ReadOnly(const std::string& name) const { chmod((*this / name).c_str(), 0444); }

 private:
  Path path_{{}};
};

// Runs a test from another current directory and comes back.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

}  // namespace test_support
