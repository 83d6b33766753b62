// The import tool's report of a failed keyed-file call and its date check.
#include "Importazione/import_data_access.h"

#include "common/archive_errors.h"
#include "common/globals.h"
#include "support/archive_failures.h"
#include "support/gui_test.h"

namespace zenfo::test {
namespace {

// Runs tables of inputs through the import tool's error report and date check, then compares the
// boxes and beeps that the test harness recorded with those expected. The archive error tests also
// involve the global IsamStatus: ShowArchiveError takes its status from there, while
// ReportArchiveError is handed one as an argument. Both tests check that reporting leaves the
// global as it was.
class ImportDataAccessTest : public GuiTest {};

// The tool shows the main program's one box for every failure, a missing map and a close
// included.
TEST_F(ImportDataAccessTest, ShowArchiveErrorShowsTheOneBoxOfEachFailure) {
  struct Case {
    int16_t status, operation, archive, position;
    std::vector<ShownMessage> shown;
  };
  // Operation and archive numbers become words in the box: {4, 2, 1, 23} must read " 4", "apertura
  // file", "piano conti", " 23". Status 0 shows nothing, and operation 9, which has no wording,
  // still gives a box with that part empty.
  const std::vector<Case> cases = {
      {0, 2, 1, 23, {}},
      {4, 2, 1, 23, {failureBox(" 4", "apertura file", "piano conti", " 23")}},
      {13, 2, 4, 25, {failureBox(" 13", "apertura file", "progressivi", " 25")}},
      {12, 5, 3, 1294, {failureBox(" 12", "lettura dati", "azienda", " 1294")}},
      {11, 4, 1, 1152, {failureBox(" 11", "registrazione dati", "piano conti", " 1152")}},
      {14, 4, 4, 1151, {failureBox(" 14", "registrazione dati", "progressivi", " 1151")}},
      {18, 2, 20, 21, {failureBox(" 18", "apertura file", "codici pag.", " 21")}},
      {2, 4, 1, 1152, {failureBox(" 2", "registrazione dati", "piano conti", " 1152")}},
      // A failed close is shown too, unlike in the main program.
      {20, 3, 20, 40, {failureBox(" 20", "chiusura file", "codici pag.", " 40")}},
      {20, 9, 20, 40, {failureBox(" 20", "", "codici pag.", " 40")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The recorder accumulates, so without this a case would also count the boxes of the one
    // before.
    messages.clear();
    IsamStatus = c.status;
    ShowArchiveError(c.operation, c.archive, c.position);
    EXPECT_EQ(messages.beeps(), c.status == 0 ? 0 : 1);
    EXPECT_EQ(messages.shown(), c.shown);
    EXPECT_EQ(IsamStatus, c.status);
  }
}

TEST_F(ImportDataAccessTest, TheSharedProceduresReportThroughTheToolOnceInstalled) {
  installToolArchiveErrorReport();
  // The global says no error while the calls below pass 4 and 2, so a box showing those numbers
  // proves the status came from the argument.
  IsamStatus = isam::Ok;
  ReportArchiveError(isam::DamagedMap, 2, 1, 23);
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(messages.prompts(), QStringList{failureBox(" 4", "apertura file", "piano conti", " 23").prompt});
  messages.clear();
  ReportArchiveError(isam::Duplicate, 3, 20, 40);
  EXPECT_EQ(messages.prompts(), QStringList{failureBox(" 2", "chiusura file", "codici pag.", " 40").prompt});
  EXPECT_EQ(IsamStatus, 0);
}

TEST_F(ImportDataAccessTest, CheckDateInWideRangeTakesValidDatesFrom1850To2100) {
  struct Case {
    const char* text;
    bool valid;
    // What the caller's text holds after the check, which may empty it: "aa/01/2000" becomes "",
    // while "01/xx/2000" is refused but kept.
    const char* after;
  };
  // Century years separate the full leap rule from a plain division by four: 29/02/2000 passes,
  // but 29/02/1900 and 29/02/2100 fail although both years are in range.
  const std::vector<Case> cases = {
      {"01/01/1850", true, "01/01/1850"},  {"31/12/2100", true, "31/12/2100"},
      {"31/12/1849", false, "31/12/1849"}, {"01/01/2101", false, "01/01/2101"},
      {"29/02/2016", true, "29/02/2016"},  {"29/02/2020", true, "29/02/2020"},
      {"29/02/1996", true, "29/02/1996"},  {"29/02/2000", true, "29/02/2000"},
      {"29/02/1900", false, "29/02/1900"}, {"29/02/2100", false, "29/02/2100"},
      {"29/02/2015", false, "29/02/2015"}, {"31/04/2000", false, "31/04/2000"},
      {"31/06/2000", false, "31/06/2000"}, {"31/09/2000", false, "31/09/2000"},
      {"31/11/2000", false, "31/11/2000"}, {"01/13/2000", false, "01/13/2000"},
      {"1/1/2000", false, "1/1/2000"},     {"01/01/20", false, "01/01/20"},
      {"aa/01/2000", false, ""},           {"01/xx/2000", false, "01/xx/2000"},
      {"12/05/2_16", false, "12/05/2_16"}, {"__/__/____", false, ""},
      {"__/__/__", false, ""},             {"00/00/0000", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    messages.clear();
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(CheckDateInWideRange(text), c.valid);
    EXPECT_EQ(text, QString::fromUtf8(c.after));
    if (c.valid) {
      EXPECT_EQ(messages.beeps(), 0);
      EXPECT_TRUE(messages.shown().empty());
    } else {
      // Every refusal gives one beep and one box, even for an empty text or an unfilled mask.
      EXPECT_EQ(messages.beeps(), 1);
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"La data inserita non è valida", 48, "Errore"}}));
    }
  }
}

} // namespace
} // namespace zenfo::test
