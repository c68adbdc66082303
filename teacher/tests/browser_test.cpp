// The class page opened in a real browser, Debian's chromium, headless: what it reads of
// the page, and the page printed to PDF. Two runs only: the browser is slow to start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "teacher/tests/score_fixtures.h"
#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Header;
using fixtures::Record;

const char* const kChromium = "/usr/bin/chromium";

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kChromium)) << "chromium is not installed (scripts/setup.sh test)";
    dir_.Write("ANNE.sco", Header("Dupont", "Anne", "CM1") + Record("tables", "TRIALIEN", 3, 85) +
                               Record("", "FRACTION", 2, 60));
    dir_.Write("BOB.sco", Header("Martin", "Bob", "CM1") + Record("tables", "TRIALIEN", 1, 40));
    dir_.Write("ZOE.sco", Header("<i>Zo\x82</i>", "Lou", "CM1"));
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
}

}  // namespace
