// The carry-over window: what it says, and that it closes after "OK" whatever the outcome.
#include "duedates/ui/TRAPA.h"

#include "due_date_window_fixture.h"
#include "support/data_seeding.h"

namespace zenfo::test {
namespace {

class TRAPATest : public DueDateWindowTest {};

TEST_F(TRAPATest, NamesBothYearsAndClosesAfterOK) {
  openFileInto("ct", YearStatusFile);
  modals.expect(TRAPA::WindowName, [](Form& w) {
    EXPECT_EQ(w.text("Label3"), "Trasferimento scadenzari dall'anno 2015 all'anno 2016");
    click(w, "command1");
  });
  showModal(new TRAPA);
  EXPECT_TRUE(modals.allUsed());
  EXPECT_EQ(ExchangeCode, "2015");
  EXPECT_EQ(messages.prompts(), QStringList{"Archivi anno precedente non presenti"});
  EXPECT_EQ(findWindow(TRAPA::WindowName), nullptr);
}

} // namespace
} // namespace zenfo::test
