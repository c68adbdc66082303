// Support for the tests of the help viewer and of the score browser: a fresh current
// directory, an application on the virtual host, and a host that plays the pupil's part
// through the real input services, one step at a time, each once the program has taken
// the input of the step before (as the headless script does).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/keyboard.h"
#include "platform/input/keys.h"
#include "platform/input/mouse.h"
#include "platform/video/adapter.h"
#include "tests/support/screen.h"
#include "tests/support/step_host.h"
#include "tests/support/temp_dir.h"
#include "toolkit/views/application.h"

namespace tk::testing {

namespace fs = std::filesystem;

// Plays the pupil's part. Every step, a check included, comes at an input point of its
// own once the program has taken all the input given before; the program must end by
// itself after the last step.
class ScriptHost : public test_support::StepPlayer {
 public:
  ScriptHost() : StepPlayer(Mode::kScript) {}
  // A step runs when the program next asks for input; checks look at the screen then.
  ScriptHost& Then(std::function<void()> step) {
    Do(std::move(step));
    return *this;
  }
};

// What a view shows, with its place on the screen.
struct Shown {
  const View* view;
  Point at;
  ViewDescription what;
};

inline void Collect(const View* v, std::string_view type, std::vector<Shown>& out) {
  if (v->TypeName() == type) {
    Shown s{v, v->Origin(), {}};
    v->Describe(s.what);
    out.push_back(s);
  }
  for (const View* c = v->firstChild; c; c = c->next) Collect(c, type, out);
}

// Every view of that type in the application's tree, in tree order.
inline std::vector<Shown> ViewsOf(std::string_view type) {
  std::vector<Shown> out;
  if (application) Collect(application, type, out);
  return out;
}

// The button of that caption (code page 437), or none.
inline std::optional<Shown> ButtonShowing(std::string_view caption) {
  for (const Shown& b : ViewsOf("Button"))
    if (b.what.caption == caption) return b;
  return std::nullopt;
}

// A click in the middle of the button of that caption, wherever it is by then.
inline void ClickButton(ScriptHost& script, std::string caption) {
  script.Click([caption] {
    std::optional<Shown> b = ButtonShowing(caption);
    EXPECT_TRUE(b) << "no button \"" << caption << "\"";
    return b ? Point{b->at.x + b->view->width / 2, b->at.y + b->view->height / 2} : Point{};
  });
}

// The frame as colour indices.
inline std::vector<uint8_t> Frame() { return test_support::Screenshot::Grab().pixels; }

// Pixels of colour c in the rectangle [x1, x2] x [y1, y2] of the screen.
inline int CountColour(uint8_t c, int x1, int y1, int x2, int y2) {
  return test_support::CountOnScreen(c, x1, y1, x2, y2);
}

// Rows of text drawn as labels (black on light grey, 8 x 12 pixels a character) from the
// screen point `at`: every character cell of a row is black and light grey only, with
// some black exactly where the character is not a blank.
inline void ExpectRowsShown(Point at, const std::vector<std::string>& rows, int columns) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < columns; ++c) {
      char ch = c < int(rows[r].size()) ? rows[r][size_t(c)] : ' ';
      int x1 = at.x + 8 * c, y1 = at.y + 12 * int(r);
      int black = CountColour(0, x1, y1, x1 + 7, y1 + 11);
      int grey = CountColour(7, x1, y1, x1 + 7, y1 + 11);
      EXPECT_EQ(black + grey, 96) << "row " << r + 1 << " column " << c + 1;
      EXPECT_EQ(black > 0, ch != ' ')
          << "row " << r + 1 << " column " << c + 1 << " of \"" << rows[r] << "\"";
    }
}

// Something on the screen to be covered and put back: stripes of every colour.
inline void PaintStripes() {
  const video::Adapter& a = video::adapter();
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      video::adapter().SetPixel(x, y, uint8_t((x / 5 + y / 3) % 16));
}

// Every test in a fresh current directory of its own (several runs of one test binary may
// share the machine), removed afterwards.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    dir_.emplace();
    ASSERT_FALSE(dir_->path().empty()) << "no temporary directory";
    fs::current_path(dir_->path());
  }
  void TearDown() override {
    fs::current_path(before_);
    dir_.reset();
  }

  static void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the current directory, sorted.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path before_;
  std::optional<test_support::TempDir> dir_;
};

// The scripted host installed for each test, in a fresh current directory, with an
// application of type App on it once the test starts it; at the end every step must have
// been asked for.
template <class App>
class OnScriptHost : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    host::Install(&script);
    input::keyboard().Clear();
    inputState().pending = Event{};
  }
  void TearDown() override {
    EXPECT_TRUE(script.Finished()) << "steps left over: the program did not ask for them";
    app.reset();
    host::Install(nullptr);
    InTempDir::TearDown();
  }

  ScriptHost script;
  std::optional<App> app;
};

// The scripted host and an application on it.
class ScriptedTest : public OnScriptHost<Application> {
 protected:
  // Application(9) (640 x 480) unless told otherwise.
  void Start(int driver = 9) {
    app.emplace(driver);
    ASSERT_TRUE(app->StatusOk());
  }
};

}  // namespace tk::testing
