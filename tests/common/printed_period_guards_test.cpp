// The warnings that a registration date falls into an already printed period.
#include "common/printed_period_guards.h"

#include "company_year_fixture.h"
#include "common/archive_errors.h"
#include "support/scoped_handler.h"

namespace zenfo::test {
namespace {

using PrintedPeriodGuards = CompanyYearTest;

TEST_F(PrintedPeriodGuards, PurchaseRegister) {
  const struct {
    const char* printedMonth;
    const char* date;
    const char* warning; // empty: none
  } cases[] = {
      {"03", "31/03/2016", "Il registro iva acquisti è stato stampato al mese di Marzo"},
      {"03", "15/01/2016", "Il registro iva acquisti è stato stampato al mese di Marzo"},
      {"03", "01/04/2016", ""},
      {"12", "31/12/2016", "Il registro iva acquisti è stato stampato al mese di Dicembre"},
      {"", "01/01/2016", ""}, // no definitive print yet
      {"03", "", ""},         // no date, no period
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.printedMonth) + " " + c.date);
    setCounter("regia1", 0, c.printedMonth);
    messages.clear();
    EXPECT_TRUE(CheckPurchaseRegisterPrinted(c.date));
    if (*c.warning) {
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.warning, 48, "ATTENZIONE"}}));
      EXPECT_EQ(messages.beeps(), 1);
    } else {
      EXPECT_TRUE(messages.shown().empty());
      EXPECT_EQ(messages.beeps(), 0);
    }
  }
}

TEST_F(PrintedPeriodGuards, AccountingJournal) {
  const struct {
    const char* printedUpTo;
    const char* date;
    const char* warning;
  } cases[] = {
      {"20160331", "31/03/2016", "Il giornale di contabilità è stato stampato al 31/03/2016"},
      {"20160331", "02/01/2016", "Il giornale di contabilità è stato stampato al 31/03/2016"},
      {"20160331", "01/04/2016", ""},
      {"", "01/01/2016", ""}, // as every company-year starts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.printedUpTo) + " " + c.date);
    setCounter("giornale", 0, c.printedUpTo);
    messages.clear();
    EXPECT_TRUE(CheckJournalPrinted(c.date));
    if (*c.warning)
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.warning, 48, "ATTENZIONE"}}));
    else
      EXPECT_TRUE(messages.shown().empty());
  }
}

TEST_F(PrintedPeriodGuards, AMissingCounterIsReportedAndWarnsOfNothing) {
  setCounter("giornale", 0, "20161231");
  EXPECT_TRUE(CheckJournalPrinted("01/01/2016"));
  ASSERT_EQ(messages.shown().size(), 1u); // the print state is read afresh at every call
  removeCounter("giornale");
  messages.clear();
  EXPECT_TRUE(CheckJournalPrinted("01/01/2016"));
  EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{errorBox(" 1", "lettura dati", "progressivi", " 56")});
}

// A counter whose read fails (busy or damaged) leaves the print state unknown: the failed read is
// said with its file and status, nothing warns, and the guard answers false so that what it
// guards stops rather than going on as if nothing were printed.
TEST_F(PrintedPeriodGuards, AFailedReadOfTheCounterStopsWhatItGuards) {
  setCounter("giornale", 0, "20161231");
  setCounter("regia1", 0, "12");
  const struct {
    const char* what;
    bool (*check)(const QString&);
  } guards[] = {{"journal", CheckJournalPrinted}, {"purchase register", CheckPurchaseRegisterPrinted}};
  for (const auto& g : guards) {
    for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
      SCOPED_TRACE(testing::Message() << g.what << " " << status);
      messages.clear();
      bool known = true;
      {
        const ScopedHandler fault{records::setReadFault, records::ReadFault{.status = status, .finds = true, .file = "pr"}};
        known = g.check("01/01/2016");
      }
      EXPECT_FALSE(known);
      ASSERT_EQ(messages.shown().size(), 1u);
      EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(status)));
      EXPECT_TRUE(messages.prompts().front().contains(archiveName(4)));
    }
  }
}

} // namespace
} // namespace zenfo::test
