// Shared by the board's unit tests: one application per test over the controls' stepping
// virtual host, so that input goes through the real mouse driver and pending-event slot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/controls/tests/controls_fixture.h"
#include "toolkit/system/random.h"
#include "trialien/app_options.h"
#include "trialien/element_card.h"

namespace trialien::testing {

using tk::fixture::Frame;
using tk::fixture::StepHost;

// The text of an exercise file of `records` records: "{#i", "Li", "Ri".
inline std::string Records(int records) {
  std::string text;
  for (int i = 1; i <= records; ++i) {
    std::string n = std::to_string(i);
    text += "{#" + n + "\nL" + n + "\nR" + n + "\n";
  }
  return text;
}

// Installs the stepping host for the life of a test and starts every test from the same
// input state, generator and tool.
class HostedTest : public ::testing::Test {
 protected:
  HostedTest() {
    host::Install(&steps);
    input::keyboard().Clear();
    input::mouse().HostButtons(0);
    tk::inputState().pending = tk::Event{};
    tk::SetAppOptions(trialien::kAppOptions);
    platform::SetParams({"trialien"});
    tk::SetRandomSeed(12345);
    toolMode = LinkTool;
  }
  ~HostedTest() override {
    tk::DestroyView(app);
    host::Install(nullptr);
    tk::SetMemoryBudget(std::nullopt);
  }

  // The pairs' cards in board order (left 1, right 1, left 2, ...), inserted one by one.
  std::vector<TextCard*> InsertPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<TextCard*> cards;
    int group = 1;
    for (const auto& [left, right] : pairs) {
      for (auto [text, colour] : {std::pair{left, tk::White}, std::pair{right, tk::Yellow}}) {
        auto* card = new TextCard(text, group, colour);
        tk::InsertView(card);
        cards.push_back(card);
      }
      ++group;
    }
    return cards;
  }

  static tk::Point Centre(const tk::View* v) {
    tk::Point o = v->Origin();
    return {o.x + v->width / 2, o.y + v->height / 2};
  }

  // Runs the application through the steps given so far; the host ends it with Alt-X.
  void Run() {
    tk::RunModal(app);
    EXPECT_TRUE(steps.ranOut) << "the application ended before its steps";
  }

  StepHost steps;
  tk::Application* app = nullptr;
};

}  // namespace trialien::testing
