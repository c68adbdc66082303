#include "toolkit/shell/score_page.h"

#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/controls/button.h"
#include "toolkit/help/text_viewer.h"
#include "toolkit/views/application.h"

namespace tk {

ScorePage::ScorePage(std::string_view code, std::string_view filter)
    : View(8, 24, ScoreBrowser::kPageWidth, ScoreBrowser::kPageHeight) {
  records = MakeOwned<Collection>(20, 10, kScoreRecordSize);
  if (!records || !records->Ok()) {
    status = kStatusNoMemory;
    return;
  }
  Text<8> program(filter);
  ScoreFileResult read = ReadScoreRecords(code, pupil, [&](const ScoreRecord& r) {
    if (program.empty() || r.program == program) {
      ScoreRecord::Bytes b = r.ToBytes();
      records->Add(b.data());  // a list that cannot grow keeps what it holds
    }
  });
  if (read != ScoreFileResult::Ok) {
    pupil = PupilHeader{};
    status = kFileUnavailable;
  }
}

Str ScorePage::ErrorText() {
  return status == kFileUnavailable ? Str("Fichier score inaccessible.") : View::ErrorText();
}

ScoreRecord ScorePage::Record(int k) const {
  if (k < 1 || k > RecordCount()) return ScoreRecord{};
  ScoreRecord::Bytes b{};
  records->GetItem(k, b.data());
  return ScoreRecord::FromBytes(b.data());
}

Str ScorePage::LineText(int line) const {
  Str text;
  if (line == 1) {
    text = pupil.surname;
    text.Append(" ");
    text.Append(pupil.firstName);
    return text;
  }
  if (line == 2) return Str(pupil.className);
  int k = top + line - 3;
  text = IntToText(k, 2);
  if (k <= RecordCount()) {
    ScoreRecord r = Record(k);
    text.Append(" ");
    text.Append(r.program);
    PadTo(text, 12);
    text.Append(r.exercise);
    PadTo(text, 21);
    text.Append(" ");
    text.Append(IntToText(r.attempts, 2));
    text.Append("   ");
    text.Append(IntToText(r.best, 3));
    text.Append("%");
  }
  PadTo(text, 40);
  return text;
}

void ScorePage::Display() {
  View::Display();
  PaintScope paint(this);
  for (int line = 1; line <= 2 + kRecordsPerPage; ++line)
    DrawLabel(LineText(line), 0, (line - 1) * 12, Black, LightGrey);
}

void ScorePage::Describe(ViewDescription& out) const {
  for (int line = 1; line <= 2 + kRecordsPerPage; ++line) out.lines.push_back(LineText(line).str());
  out.readOnOpen = true;
}

void ScorePage::OnEvent(Event& event) {
  View::OnEvent(event);
  // With 17 records `top` goes 1, 9, 17 and stops, since 17 < 25; with 16 it stops at 9.
  if (!Has(Active)) return;
  // Not consumed: whatever else is after the page sees the paging commands too.
  if (event.IsCommand(PrevPageCommand) && top > kRecordsPerPage) {
    top = int16_t(top - kRecordsPerPage);
    Display();
  } else if (event.IsCommand(NextPageCommand) && RecordCount() >= top + kRecordsPerPage) {
    top = int16_t(top + kRecordsPerPage);
    Display();
  }
}

namespace {
constexpr int kW = ScoreBrowser::kPageWidth, kH = ScoreBrowser::kPageHeight;
// (320 - 138) / 4 = 45, which puts the buttons at x = 45, 148 and 251.
constexpr int kGap = (kW - 138) / 4;  // between the three buttons and the window's edges
}  // namespace

ScoreBrowser::ScoreBrowser(std::string_view code, std::string_view filter)
    : Window((graph::MaxX() - kW - 16) / 2, (graph::MaxY() - kH - 64) / 2, kW + 16, kH + 56,
             "SCORES") {
  page = new ScorePage(code, filter.substr(0, 8));
  if (page) page->Activate();
  Attach(page);
  Attach(new Button(kGap, kH + 27, NextPageCommand, " SUIV ", input::kPgDn));
  Attach(new Button(2 * kGap + 58, kH + 27, AcceptCommand, "  OK  ", input::kEnter));
  Attach(new Button(3 * kGap + 116, kH + 27, PrevPageCommand, " PREC ", input::kPgUp));
}

}  // namespace tk
