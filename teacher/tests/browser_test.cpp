// The class page opened in a real browser, Debian's chromium, headless: what it reads of
// the page, and the page printed to PDF. Few runs: the browser is slow to start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "teacher/tests/score_fixtures.h"
#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using fixtures::HeaderBytes;
using fixtures::RecordBytes;

const char* const kChromium = "/usr/bin/chromium";

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kChromium)) << "chromium is not installed (scripts/setup.sh test)";
    dir_.Write("ANNE.sco", HeaderBytes("Dupont", "Anne", "CM1") +
               RecordBytes("tables", "TRIALIEN", 3, 85) +
               RecordBytes("", "FRACTION", 2, 60));
    dir_.Write("BOB.sco", HeaderBytes("Martin", "Bob", "CM1") +
               RecordBytes("tables", "TRIALIEN", 1, 40));
    dir_.Write("ZOE.sco", HeaderBytes("<i>Zo\x82</i>", "Lou", "CM1"));
    e2e::RunResult r = e2e::Run(e2e::ProgramPath("bilan"), {".", "--html", "bilan.html"},
                                dir_.path(), {}, 60);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    page_ = "file://" + (dir_ / "bilan.html").string();
  }

  // The browser with nothing of its own around it: a fresh profile, no network services.
  e2e::RunResult Chromium(std::vector<std::string> args) {
    std::vector<std::string> all = {"--headless", "--disable-gpu", "--no-first-run",
                                    "--disable-background-networking",
                                    "--disable-component-update", "--disable-sync",
                                    "--user-data-dir=" + (dir_ / "profil").string()};
    if (geteuid() == 0) all.push_back("--no-sandbox");
    all.insert(all.end(), args.begin(), args.end());
    return e2e::Run(kChromium, all, dir_.path(), {}, 120);
  }

  e2e::TempDir dir_;
  std::string page_;
};

// The pages of a PDF, each as wide and tall as its media box says (in points).
std::vector<std::pair<double, double>> PageSizes(const std::string& pdf) {
  std::vector<std::pair<double, double>> sizes;
  static const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator(); ++it)
    sizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  return sizes;
}
bool Landscape(const std::pair<double, double>& s) { return s.first > s.second; }

TEST_F(Browser, ReadsThePupilsAndTheChartsAndPrintsThePageToPdf) {
  e2e::RunResult dom = Chromium({"--dump-dom", page_});
  ASSERT_EQ(dom.exitCode, 0) << dom.err;
  const std::string& text = dom.out;
  for (const char* seen : {"DUPONT Anne", "MARTIN Bob", "&lt;I&gt;ZOÉ&lt;/I&gt; Lou",
                           "Bilan de la classe", "Graphiques par exercice", "Les élèves"})
    EXPECT_NE(text.find(seen), std::string::npos) << seen;
  EXPECT_EQ(text.find("<i>"), std::string::npos) << "a name's markup became markup";
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("<rect"), std::string::npos);
  EXPECT_NE(text.find("76 % : réussi"), std::string::npos);

  e2e::RunResult pdf = Chromium({"--no-pdf-header-footer", "--print-to-pdf=" + (dir_ / "bilan.pdf").string(), page_});
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  const std::string bytes = dir_.Read("bilan.pdf");
  EXPECT_EQ(bytes.substr(0, 4), "%PDF");
  EXPECT_GT(bytes.size(), 5000u);
  // A4 upright: 595 x 842 points.
  const auto sizes = PageSizes(bytes);
  ASSERT_FALSE(sizes.empty());
  for (const auto& size : sizes) {
    EXPECT_NEAR(size.first, 595, 1);
    EXPECT_NEAR(size.second, 842, 1);
  }
}

// Twelve exercises make a table wider than an upright page holds, even shrunk as the
// browser shrinks it: its page is turned sideways, the pupils' pages stay upright.
TEST_F(Browser, AWideClassTableIsPrintedOnALandscapePage) {
  std::string bytes = HeaderBytes("Petit", "Max", "CM1") + RecordBytes("", "FRACTION", 1, 50);
  for (int i = 1; i <= 11; ++i) bytes += RecordBytes("ex" + std::to_string(i), "TRIALIEN", 2, 80);
  dir_.Write("MAX.sco", bytes);
  e2e::RunResult r = e2e::Run(e2e::ProgramPath("bilan"), {".", "--html", "large.html"},
                              dir_.path(), {}, 60);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  e2e::RunResult pdf = Chromium({"--no-pdf-header-footer",
                                 "--print-to-pdf=" + (dir_ / "large.pdf").string(),
                                 "file://" + (dir_ / "large.html").string()});
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  const auto sizes = PageSizes(dir_.Read("large.pdf"));
  ASSERT_GE(sizes.size(), 2u);
  EXPECT_TRUE(Landscape(sizes.front()));
  EXPECT_NEAR(sizes.front().first, 842, 1);
  EXPECT_FALSE(Landscape(sizes.back())) << "the pupils' pages";
}

}  // namespace
